#include "app/Host.h"

int main(int argc, char** argv) { return bt::RunHost(argc, argv, nullptr); }
