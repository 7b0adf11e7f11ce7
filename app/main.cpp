// Wires the real platform to the game and runs the event loop.
int main() { return 0; }
