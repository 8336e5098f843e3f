// dovrel: the Quellora alarm clock and its command-line modes.
#include "app/Program.h"

int main(int argc, char** argv)
{
    return quellora::app::runProgram(argc, argv);
}
