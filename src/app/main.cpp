#include "app/entry.h"
#include "platform/process_start.h"

// The arguments as UTF-8 on every system: Windows hands main its ANSI code page's.
int main(int argc, char** argv) { return kistwart::run_on_system(kistwart::program_arguments(argc, argv)); }
