// zorv-draw-assets: draws Zorv Setup's splash bitmap and compact-disc icon and
// writes them as a bitmap file and an icon file. The output depends on nothing
// but this program, so the committed files can be checked against it.
//
//   zorv-draw-assets --splash <out.bmp> --icon <out.ico>

#include "common/files.h"
#include "image_files.h"
#include "pictures.h"

#include <array>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
    std::string splashPath;
    std::string iconPath;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--splash") {
            splashPath = argv[i + 1];
        } else if (option == "--icon") {
            iconPath = argv[i + 1];
        } else {
            splashPath.clear();
            break;
        }
    }
    if (argc != 5 || splashPath.empty() || iconPath.empty()) {
        std::cerr << "usage: zorv-draw-assets --splash <out.bmp> --icon <out.ico>\n";
        return 2;
    }

    const std::array icons{assets::drawDiscIcon(32), assets::drawDiscIcon(16)};
    if (!tools::writeFile(iconPath, assets::iconFile(icons, assets::standardPalette()))) {
        std::cerr << "zorv-draw-assets: cannot write " << iconPath << "\n";
        return 1;
    }
    if (!tools::writeFile(splashPath, assets::bitmapFile(assets::drawSplash()))) {
        std::cerr << "zorv-draw-assets: cannot write " << splashPath << "\n";
        return 1;
    }
    return 0;
}
