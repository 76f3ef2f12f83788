// The program that precompiles the Qt headers the window test programs
// share (cmake/build_speed.cmake); it is built only for that.
int main() { return 0; }
