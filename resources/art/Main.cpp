// The art generator, run by the build: qm_artgen OUTPUT_FOLDER writes
//   PictureData.cpp  every built-in picture as a GIF resource, for the resource table;
//   Pagewright.dat   the main menu's animated banner;
//   Page.wav         the page-turn sound.

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "art/GifWriter.h"
#include "art/Painters.h"
#include "art/PictureCatalogue.h"
#include "art/ProgramFiles.h"

namespace {

// Binary mode stops Windows from turning each newline byte into two, which would corrupt the GIF
// data and the sound. If the file cannot be opened, the write does nothing and the result is
// false.
bool WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

void AppendBytes(std::ostringstream& out, const std::string& bytes) {
    static const char kHex[] = "0123456789abcdef";
    for (size_t i = 0; i < bytes.size(); ++i) {
        // char may be signed, so the byte is made unsigned before it is split: 0xE9 gives the
        // digits e and 9, where a negative value would index outside kHex.
        unsigned char b = static_cast<unsigned char>(bytes[i]);
        out << "0x" << kHex[b >> 4] << kHex[b & 15] << (i + 1 < bytes.size() ? "," : "");
        if (i % 24 == 23) out << "\n";
    }
}

std::string PictureTable() {
    std::ostringstream out;
    out << "// Made by the art generator (resources/art): the built-in pictures as GIF resources.\n"
           "#include <cstddef>\n\n#include \"platform/win/Resource.h\"\n\nnamespace {\n\n";
    // The id becomes part of an array's name, so two pictures with the same id would give a file
    // that does not compile. The second loop must name the same arrays.
    for (const art::PictureSpec& spec : art::Pictures()) {
        out << "const unsigned char kPicture" << spec.id << "[] = {\n";
        AppendBytes(out, art::EncodeGif(art::PaintPicture(spec)));
        out << "};\n";
    }
    out << "\n}  // namespace\n\nextern const ResourceEntry kBuiltInPictures[] = {\n";
    for (const art::PictureSpec& spec : art::Pictures())
        out << "    {u\"GIF\", " << spec.id << ", kPicture" << spec.id << ", sizeof kPicture" << spec.id << "},\n";
    out << "};\nextern const size_t kBuiltInPictureCount = sizeof kBuiltInPictures / sizeof kBuiltInPictures[0];\n";
    return out.str();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: qm_artgen OUTPUT_FOLDER\n");
        return 2;
    }
    std::string folder = argv[1];
    // The first failure stops the chain, so later files are not made. The folder must already
    // exist, since nothing here creates it.
    bool ok = WriteFile(folder + "/PictureData.cpp", PictureTable()) &&
              WriteFile(folder + "/Pagewright.dat", art::MakeBanner()) &&
              WriteFile(folder + "/Page.wav", art::MakePageSound());
    if (!ok) std::fprintf(stderr, "qm_artgen: cannot write into %s\n", folder.c_str());
    return ok ? 0 : 1;
}
