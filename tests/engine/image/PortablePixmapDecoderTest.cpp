/*
 * Checks the built-in decoder for binary PPM and PAM images: what it reads, how it fills in
 * missing alpha, and the reason it gives when it refuses. A refusal comes back as an empty result
 * with text in the error argument, not as an exception. Pictures are written out as byte strings,
 * apart from one that goes through the decoder's own PAM encoder and back.
 */
#include "engine/image/PortablePixmapDecoder.hpp"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Copies by length and not up to a terminator, so zero bytes in the pixel data are kept.
std::vector<unsigned char> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

TEST(PortablePixmapDecoderTest, ReadsRgbAndRgbaPixmapsRowsTopToBottom) {
    const PortablePixmapDecoder decoder;
    std::string error;
    auto ppm = decoder.Decode(Bytes(std::string("P6\n# made by hand\n2 2\n255\n") + "\x01\x02\x03"
                                                                                    "\x04\x05\x06"
                                                                                    "\x07\x08\x09"
                                                                                    "\x0a\x0b\x0c"),
                              ".ppm", error);
    ASSERT_TRUE(ppm) << error;
    EXPECT_EQ(ppm->width(), 2);
    // Pixels follow row by row, three bytes each: (1, 0) is the second triple and (0, 1) begins
    // the second row. PPM has no alpha, so it is filled with 255.
    EXPECT_EQ(ppm->GetPixel(1, 0), (Bitmap::Rgba{4, 5, 6, 255}));
    EXPECT_EQ(ppm->GetPixel(0, 1), (Bitmap::Rgba{7, 8, 9, 255}));

    Bitmap picture(3, 2);
    picture.SetPixel(2, 1, {10, 20, 30, 40});
    // The format hint is empty here, so the decoder has to recognise PAM by its first bytes.
    auto pam = decoder.Decode(PortablePixmapDecoder::EncodePam(picture), "", error);
    ASSERT_TRUE(pam) << error;
    EXPECT_EQ(pam->pixels(), picture.pixels());

    auto rgb = decoder.Decode(
        Bytes(std::string("P7\nWIDTH 1\nHEIGHT 1\nDEPTH 3\nMAXVAL 255\nTUPLTYPE RGB\nENDHDR\n") + "\x09\x08\x07"), "",
        error);
    ASSERT_TRUE(rgb) << error;
    EXPECT_EQ(rgb->GetPixel(0, 0), (Bitmap::Rgba{9, 8, 7, 255}));
}

TEST(PortablePixmapDecoderTest, RefusesMalformedFilesWithAReason) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* format;
        const char* error;
    };
    // The first case has 11 of the 12 bytes that 2 x 2 pixels need. The 16-bit one has its full 6
    // bytes, so it fails for its depth and not its length. The cases with a bad size carry no
    // pixels yet expect the size message, so the size must be checked before the data.
    const Case cases[] = {
        {"pixels end early", "P6 2 2 255\n" + std::string(11, '\0'), ".ppm", "the pixel data ends early"},
        {"sixteen-bit", "P6 1 1 65535\n" + std::string(6, '\0'), ".ppm", "only 8-bit PPM files"},
        {"no size", "P6 x 1 255\n", ".ppm", "the PPM header is malformed"},
        {"zero width", "P6 0 1 255\n", ".ppm", "image size 0x1 is outside 1..16384"},
        {"huge", "P6 100000 100000 255\n", ".ppm", "image size 100000x100000"},
        {"no end of header", "P7\nWIDTH 1\n", ".pam", "the PAM header has no ENDHDR"},
        {"grey pam", "P7\nWIDTH 1\nHEIGHT 1\nDEPTH 1\nMAXVAL 255\nENDHDR\n\x01", ".pam",
         "only 8-bit RGB and RGB_ALPHA"},
        {"png without a backend", "\x89PNG\r\n", ".png", "no decoder for .png images is installed"},
        {"unknown bytes", "hello", "", "not a PPM (P6) or PAM (P7) image"},
    };
    const PortablePixmapDecoder decoder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(decoder.Decode(Bytes(c.bytes), c.format, error));
        // The expected text is a fragment, so the message may say more around it.
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace engine
