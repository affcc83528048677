// Linked with one whole engine folder and only the folders below it: the link fails when the
// folder calls anything above it (see src/CMakeLists.txt).
int main() { return 0; }
