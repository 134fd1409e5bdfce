/*
 * Checks the PNG encoder and decoder against each other and, for the pixel stream, against zlib
 * itself. Encoded pictures are made from a computed gradient, then decoded whole or into memory
 * the caller owns. Tall pictures are packed in strips, with an extra chunk saying where the strips
 * begin, yet their pixels must remain one ordinary zlib stream. To test that, a file is taken
 * apart into chunks, altered and put together again with valid checksums. Damaged files and
 * targets of the wrong size have to be refused with a reason.
 */
#include "art/png.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <array>

namespace cavetap::art {
namespace {

// Each channel follows its own formula, so swapped channels, rows or columns show up. The pixel at
// x 5, y 2 is 35, 26, 21, 250. Larger products wrap at 256: x 37 gives 259, stored as 3.
Picture Gradient(int w, int h) {
  Picture p;
  p.width = w;
  p.height = h;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      p.rgba.insert(p.rgba.end(), {static_cast<std::uint8_t>(x * 7), static_cast<std::uint8_t>(y * 13),
                                   static_cast<std::uint8_t>((x ^ y) * 3), static_cast<std::uint8_t>(255 - x)});
    }
  }
  return p;
}

TEST(Png, RoundTripKeepsEveryByte) {
  // Up to a strip of rows, several, and several with a short last one.
  for (const auto& [w, h] : {std::pair{1, 1}, std::pair{3, 2}, std::pair{37, 19}, std::pair{128, 64},
                             std::pair{20, 128}, std::pair{37, 201}}) {
    const Picture p = Gradient(w, h);
    std::string error;
    const auto back = DecodePng(EncodePng(p), error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->width, w);
    EXPECT_EQ(back->height, h);
    EXPECT_EQ(back->rgba, p.rgba) << w << "x" << h;
  }
}

// The file's chunks, each as its type and data.
std::vector<std::pair<std::string, std::vector<std::uint8_t>>> Chunks(const std::vector<std::uint8_t>& file) {
  std::vector<std::pair<std::string, std::vector<std::uint8_t>>> chunks;
  // After the 8 bytes of signature, a chunk is 4 bytes of length, 4 of type, the data and 4 of
  // checksum, which makes 12 besides the data. The checksum is dropped here, and FileOf works out
  // a new one.
  for (std::size_t at = 8; at + 12 <= file.size();) {
    // Lengths are stored with the highest byte first: 0, 0, 1, 4 means 260.
    const std::size_t length = (std::size_t{file[at]} << 24) | (std::size_t{file[at + 1]} << 16) |
                               (std::size_t{file[at + 2]} << 8) | file[at + 3];
    chunks.emplace_back(std::string(file.begin() + static_cast<long>(at) + 4, file.begin() + static_cast<long>(at) + 8),
                        std::vector<std::uint8_t>(file.begin() + static_cast<long>(at) + 8,
                                                  file.begin() + static_cast<long>(at + 8 + length)));
    at += 12 + length;
  }
  return chunks;
}

// The file made again from chunks, with their checksums.
std::vector<std::uint8_t> FileOf(const std::vector<std::pair<std::string, std::vector<std::uint8_t>>>& chunks) {
  std::vector<std::uint8_t> file = {137, 80, 78, 71, 13, 10, 26, 10};
  const auto put32 = [&](std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) file.push_back(static_cast<std::uint8_t>(v >> shift));
  };
  for (const auto& [type, data] : chunks) {
    put32(static_cast<std::uint32_t>(data.size()));
    // Taken after the length is written, because a PNG checksum covers the type and the data but
    // not the length.
    const std::size_t start = file.size();
    file.insert(file.end(), type.begin(), type.end());
    file.insert(file.end(), data.begin(), data.end());
    put32(static_cast<std::uint32_t>(crc32(0L, file.data() + start, static_cast<uInt>(file.size() - start))));
  }
  return file;
}

TEST(Png, APictureInStripsIsOneStreamAnyReaderTakesAndItsStripsAreCheckedWhenRead) {
  const Picture p = Gradient(37, 201);
  const auto chunks = Chunks(EncodePng(p));
  // The header, the strips' chunk, the pixel data and the end, in that order; the indices below
  // depend on it.
  ASSERT_EQ(chunks.size(), 4u);
  ASSERT_EQ(chunks[1].first, "stRP");
  // The pixels as one zlib stream, as a reader that knows nothing of the strips unpacks them.
  std::vector<std::uint8_t> raw((37 * 4 + 1) * 201);
  uLongf size = static_cast<uLongf>(raw.size());
  // uncompress gives Z_OK only if the stream reaches its end and its own checksum agrees, so the
  // joined strips have to form one complete stream.
  ASSERT_EQ(uncompress(raw.data(), &size, chunks[2].second.data(), static_cast<uLong>(chunks[2].second.size())), Z_OK);
  EXPECT_EQ(size, raw.size());
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> chunks;
    const char* error;  // empty: the picture comes back whole
  };
  auto without = chunks;
  without.erase(without.begin() + 1);
  auto shifted = chunks;
  // FileOf gives the altered chunk a correct checksum, so the CRC check lets it through and the
  // error has to come from unpacking the strips.
  shifted[1].second[11] += 3;  // the second strip said to begin three bytes later
  auto short_ = chunks;
  short_[1].second.resize(12);  // fewer strips than the rows make
  const Case cases[] = {{"as written", chunks, ""},
                        {"without the strips' chunk", without, ""},
                        {"a strip said to begin elsewhere", shifted, "cannot be unpacked"},
                        {"a chunk of the wrong number of strips", short_, ""}};
  for (const Case& c : cases) {
    std::string error;
    const auto back = DecodePng(FileOf(c.chunks), error);
    if (*c.error == '\0') {
      ASSERT_TRUE(back) << c.what << ": " << error;
      EXPECT_EQ(back->rgba, p.rgba) << c.what;
    } else {
      EXPECT_FALSE(back) << c.what;
      EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": " << error;
    }
  }
}

// The tests that compare picture files byte for byte rely on this.
TEST(Png, SamePictureSameBytes) { EXPECT_EQ(EncodePng(Gradient(40, 30)), EncodePng(Gradient(40, 30))); }

TEST(Png, DamagedFilesAreRefusedWithAReason) {
  const std::vector<std::uint8_t> good = EncodePng(Gradient(16, 16));
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    const char* reason;
  };
  std::vector<std::uint8_t> flipped = good;
  // A chunk's checksum covers its type as well as its data, so a changed byte in either is
  // reported as a CRC error.
  flipped[40] ^= 0x55;  // inside the pixel data
  // Half the file ends inside a chunk, whose stated length then reaches beyond the bytes there
  // are.
  std::vector<std::uint8_t> cut(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
  std::vector<std::uint8_t> grey = good;
  // The colour type is byte 25: 8 of signature, 8 of length and type, 4 each of width and height,
  // and 1 of bit depth come before it.
  grey[25] = 0;  // colour type: greyscale
  const Case cases[] = {{"empty", {}, "not a PNG"},
                        {"text", {'h', 'e', 'l', 'l', 'o', '!', '!', '!', '!'}, "not a PNG"},
                        {"flipped", flipped, "CRC"},
                        {"cut", cut, "past the end"},
                        {"grey", grey, ""}};
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(DecodePng(c.bytes, error)) << c.what;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
  }
}

// Rows wider than the picture, their spare bytes marked, so that a write past a row shows.
struct Pixels {
  static constexpr std::uint8_t kSpare = 0xA5;
  int width, height;
  // Twelve bytes longer than the pixels need, so a row of 37 takes 148 + 12 = 160 bytes. It is
  // declared before bytes because members are initialised in that order and the buffer's size uses
  // it.
  std::size_t pitch;
  std::vector<std::uint8_t> bytes;
  Pixels(int w, int h) : width(w), height(h), pitch(static_cast<std::size_t>(w) * 4 + 12),
                         bytes(pitch * static_cast<std::size_t>(h), kSpare) {}
  // The result points into this object's buffer, so the object has to outlive it.
  PixelsOut Out(PixelsOut::Order order) { return {bytes.data(), pitch, width, height, order}; }
};

TEST(Png, DecodingIntoPixelsPutsEachByteInTheOrderAsked) {
  const Picture p = Gradient(37, 150);
  const std::vector<std::uint8_t> file = EncodePng(p);
  for (const auto order : {PixelsOut::Order::Rgba, PixelsOut::Order::Bgra}) {
    Pixels pixels(p.width, p.height);
    std::string error;
    ASSERT_TRUE(DecodePngInto(file, pixels.Out(order), error)) << error;
    // The offset of red's partner: with 2, the first byte must be the old blue and the third the
    // old red; with 0, both stay in place.
    const int swap = order == PixelsOut::Order::Bgra ? 2 : 0;
    for (int y = 0; y < p.height; ++y) {
      const std::uint8_t* row = pixels.bytes.data() + static_cast<std::size_t>(y) * pixels.pitch;
      for (int x = 0; x < p.width; ++x) {
        const std::uint8_t* was = &p.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(p.width) + x) * 4];
        const std::uint8_t* got = row + static_cast<std::size_t>(x) * 4;
        ASSERT_EQ((std::array{got[0], got[1], got[2], got[3]}), (std::array{was[swap], was[1], was[2 - swap], was[3]}))
            << x << "," << y;
      }
      // At width 37, bytes 148 to 159 of each row must still hold the marker.
      for (std::size_t spare = static_cast<std::size_t>(p.width) * 4; spare < pixels.pitch; ++spare) {
        ASSERT_EQ(row[spare], Pixels::kSpare) << "row " << y;
      }
    }
  }
}

TEST(Png, DecodingIntoPixelsOfAnotherSizeIsRefusedAndWritesNothing) {
  const std::vector<std::uint8_t> file = EncodePng(Gradient(16, 16));
  // Each case is one short in a single direction, so both the height and the width have to be
  // compared.
  for (const auto& [w, h] : {std::pair{16, 15}, std::pair{15, 16}}) {
    Pixels pixels(w, h);
    std::string error;
    EXPECT_FALSE(DecodePngInto(file, pixels.Out(PixelsOut::Order::Bgra), error));
    EXPECT_EQ(error, "the PNG is 16x16, not " + std::to_string(w) + "x" + std::to_string(h));
    // Every byte still holds the marker, so the size was checked before the first row was written.
    EXPECT_EQ(pixels.bytes, std::vector<std::uint8_t>(pixels.bytes.size(), Pixels::kSpare));
  }
  // The target has a size that could fit, so the refusal can come only from the four bytes of
  // text.
  Pixels pixels(16, 16);
  std::string error;
  EXPECT_FALSE(DecodePngInto({'n', 'o', 'p', 'e'}, pixels.Out(PixelsOut::Order::Rgba), error));
  EXPECT_EQ(error, "not a PNG file");
}

}  // namespace
}  // namespace cavetap::art
