// The game program. Until the engine is assembled it starts and exits cleanly.
int main() { return 0; }
