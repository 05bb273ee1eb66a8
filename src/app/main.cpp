/*
 * Passes the command line to run_on_system, whose result becomes the exit status.
 */
#include "app/entry.h"

int main(int argc, char** argv) { return kistwart::run_on_system(argc, argv); }
