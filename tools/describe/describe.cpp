// zorv-describe: writes the window description of Setup from its two image
// files, and checks that the written bytes read back to the same model.
//
//   zorv-describe --icon <ico file> --splash <bmp file> --out <description file>

#include "common/files.h"
#include "format/reader.h"
#include "format/writer.h"
#include "setup_form.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace {

using tools::readFile;
using tools::writeFile;

int usage() {
    std::cerr << "usage: zorv-describe --icon <ico file> --splash <bmp file> --out "
                 "<description file>\n";
    return 2;
}

} // namespace

// Returns 0 on success, 1 when a file or the description fails, and 2 for a wrong command line.
// The output is written last, so any earlier failure leaves an existing output file untouched.
int main(int argc, char** argv) {
    std::string iconPath;
    std::string splashPath;
    std::string outPath;
    // Arguments are taken in pairs of option and value, in any order. A repeated option keeps its
    // last value, and an option left without a value is refused.
    for (int i = 1; i < argc; i += 2) {
        if (i + 1 >= argc) {
            return usage();
        }
        const std::string option = argv[i];
        if (option == "--icon") {
            iconPath = argv[i + 1];
        } else if (option == "--splash") {
            splashPath = argv[i + 1];
        } else if (option == "--out") {
            outPath = argv[i + 1];
        } else {
            return usage();
        }
    }
    // Catches options that were not given, including a run without arguments, as well as values
    // given as empty strings.
    if (iconPath.empty() || splashPath.empty() || outPath.empty()) {
        return usage();
    }

    // Both images are loaded whole, and main itself checks just that they could be read before
    // passing their bytes on to the model.
    const auto icon = readFile(iconPath);
    if (!icon) {
        std::cerr << "zorv-describe: cannot read the icon " << iconPath << "\n";
        return 1;
    }
    const auto splash = readFile(splashPath);
    if (!splash) {
        std::cerr << "zorv-describe: cannot read the splash bitmap " << splashPath << "\n";
        return 1;
    }

    const format::Description model =
        setupDescription(format::Picture{*icon}, format::Picture{*splash});
    auto written = format::write(model);
    if (!written) {
        std::cerr << "zorv-describe: cannot write the description: " << written.error().describe()
                  << "\n";
        return 1;
    }
    const std::vector<std::uint8_t>& bytes = written.value();

    // The bytes must read back to the model they were written from.
    const auto back = format::read(bytes);
    if (!back) {
        std::cerr << "zorv-describe: the written description does not read back: "
                  << back.error().describe() << "\n";
        return 1;
    }
    // Reading without an error is not enough: a field written wrongly could still parse. The
    // comparison catches such a difference between format::write and format::read before a build
    // uses the bytes.
    if (!(back.value() == model)) {
        std::cerr << "zorv-describe: the written description reads back to another model\n";
        return 1;
    }

    if (!writeFile(outPath, bytes)) {
        std::cerr << "zorv-describe: cannot write " << outPath << ": " << std::strerror(errno)
                  << "\n";
        return 1;
    }
    return 0;
}
