// The kestrel executable.
#include <iostream>
#include <string>
#include <vector>

#include "app/Run.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    app::ParsedOptions parsed = app::parseOptions(args);
    if (!parsed.error.empty()) {
        std::cerr << "kestrel: " << parsed.error << "\n";
        return 2;
    }
    return app::run(parsed.options, std::cout, std::cerr);
}
