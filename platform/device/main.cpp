// pocketpc: boots the device (see boot.h).
int main() { return 0; }
