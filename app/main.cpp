// The kestrel executable.
#include <iostream>
#include <string>
#include <vector>

#include "app/Run.h"

// Under AddressSanitizer: Mesa's GL driver (loaded at run time) keeps dynamic thread-local
// storage that the sanitizer's __tls_get_addr tracking trips over when the leak check stops
// the process at exit. Ignored in builds without the sanitizer.
extern "C" const char* __asan_default_options() {
    return "intercept_tls_get_addr=0";
}

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    app::ParsedOptions parsed = app::parseOptions(args);
    if (!parsed.error.empty()) {
        std::cerr << "kestrel: " << parsed.error << "\n";
        return 2;
    }
    return app::run(parsed.options, std::cout, std::cerr);
}
