/*
 * Hands the command line to dv::runApplication and returns its exit status.
 */
#include "gui/shell/Application.h"

int main(int argc, char **argv)
{
    return dv::runApplication(argc, argv);
}
