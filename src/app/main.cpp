#include <unistd.h>

#include "app/entry.h"

int main(int argc, char** argv) { return kistwart::run_on_terminal(argc, argv, STDIN_FILENO, STDOUT_FILENO); }
