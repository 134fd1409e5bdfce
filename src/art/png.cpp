#include "art/png.h"

#include <unistd.h>

#include <zlib.h>
#ifdef CAVETAP_LIBDEFLATE
#include <libdeflate.h>
#endif

#include <atomic>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>

namespace cavetap::art {
namespace {

constexpr std::uint8_t kSignature[8] = {137, 80, 78, 71, 13, 10, 26, 10};

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

std::uint32_t Get32(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | std::uint32_t{p[3]};
}

void PutChunk(std::vector<std::uint8_t>& out, const char type[5], const std::vector<std::uint8_t>& data) {
  Put32(out, static_cast<std::uint32_t>(data.size()));
  const std::size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  const uLong crc = crc32(0L, out.data() + start, static_cast<uInt>(out.size() - start));
  Put32(out, static_cast<std::uint32_t>(crc));
}

std::uint8_t Paeth(int a, int b, int c) {
  const int p = a + b - c;
  const int pa = p > a ? p - a : a - p, pb = p > b ? p - b : b - p, pc = p > c ? p - c : c - p;
  if (pa <= pb && pa <= pc) return static_cast<std::uint8_t>(a);
  return static_cast<std::uint8_t>(pb <= pc ? b : c);
}

// The zlib stream unpacked into exactly `raw`'s size; false if it is damaged or of another size.
bool Unpack(const std::vector<std::uint8_t>& packed, std::vector<std::uint8_t>& raw) {
#ifdef CAVETAP_LIBDEFLATE
  libdeflate_decompressor* unpacker = libdeflate_alloc_decompressor();
  if (unpacker == nullptr) return false;
  const libdeflate_result result =
      libdeflate_zlib_decompress(unpacker, packed.data(), packed.size(), raw.data(), raw.size(), nullptr);
  libdeflate_free_decompressor(unpacker);
  return result == LIBDEFLATE_SUCCESS;
#else
  uLongf rawSize = static_cast<uLongf>(raw.size());
  return uncompress(raw.data(), &rawSize, packed.data(), static_cast<uLong>(packed.size())) == Z_OK &&
         rawSize == raw.size();
#endif
}

}  // namespace

std::vector<std::uint8_t> EncodePng(const Picture& picture) {
  const std::size_t stride = static_cast<std::size_t>(picture.width) * 4;
  // Each row by whichever of the "sub" and "up" filters leaves smaller numbers:
  // both compress smooth art well and both are quick to undo when loading.
  std::vector<std::uint8_t> raw;
  raw.reserve((stride + 1) * static_cast<std::size_t>(picture.height));
  std::vector<std::uint8_t> sub(stride), up(stride);
  for (int y = 0; y < picture.height; ++y) {
    const std::uint8_t* row = picture.rgba.data() + static_cast<std::size_t>(y) * stride;
    const std::uint8_t* above = y > 0 ? row - stride : nullptr;
    std::uint64_t subCost = 0, upCost = 0;
    for (std::size_t i = 0; i < stride; ++i) {
      sub[i] = static_cast<std::uint8_t>(row[i] - (i >= 4 ? row[i - 4] : 0));
      up[i] = static_cast<std::uint8_t>(row[i] - (above ? above[i] : 0));
      subCost += sub[i] < 128 ? sub[i] : 256u - sub[i];
      upCost += up[i] < 128 ? up[i] : 256u - up[i];
    }
    const bool useUp = upCost < subCost;
    raw.push_back(useUp ? 2 : 1);
    raw.insert(raw.end(), useUp ? up.begin() : sub.begin(), useUp ? up.end() : sub.end());
  }
  uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
  std::vector<std::uint8_t> packed(packedSize);
  compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 6);
  packed.resize(packedSize);

  std::vector<std::uint8_t> out(kSignature, kSignature + 8);
  std::vector<std::uint8_t> header;
  Put32(header, static_cast<std::uint32_t>(picture.width));
  Put32(header, static_cast<std::uint32_t>(picture.height));
  header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, adaptive filters, not interlaced
  PutChunk(out, "IHDR", header);
  PutChunk(out, "IDAT", packed);
  PutChunk(out, "IEND", {});
  return out;
}

namespace {

// A PNG file's size and its packed pixels, the file checked chunk by chunk.
struct Packed {
  int width = 0, height = 0;
  std::vector<std::uint8_t> data;
};

std::optional<Packed> ReadChunks(const std::vector<std::uint8_t>& bytes, std::string& error) {
  if (bytes.size() < 8 || std::memcmp(bytes.data(), kSignature, 8) != 0) {
    error = "not a PNG file";
    return std::nullopt;
  }
  Packed packed;
  bool ended = false;
  for (std::size_t at = 8; at + 12 <= bytes.size() && !ended;) {
    const std::uint32_t length = Get32(&bytes[at]);
    if (length > bytes.size() - at - 12) {
      error = "a PNG chunk runs past the end of the file";
      return std::nullopt;
    }
    const std::uint8_t* type = &bytes[at + 4];
    const std::uint8_t* data = &bytes[at + 8];
    const uLong crc = crc32(0L, type, length + 4);
    if (static_cast<std::uint32_t>(crc) != Get32(data + length)) {
      error = "a PNG chunk is damaged (bad CRC)";
      return std::nullopt;
    }
    if (std::memcmp(type, "IHDR", 4) == 0) {
      if (length != 13 || data[8] != 8 || data[9] != 6 || data[12] != 0) {
        error = "only 8-bit RGBA PNG files without interlacing are read";
        return std::nullopt;
      }
      const std::uint32_t w = Get32(data), h = Get32(data + 4);
      if (w == 0 || h == 0 || w > 16384 || h > 16384) {
        error = "the PNG's size is out of range";
        return std::nullopt;
      }
      packed.width = static_cast<int>(w);
      packed.height = static_cast<int>(h);
    } else if (std::memcmp(type, "IDAT", 4) == 0) {
      packed.data.insert(packed.data.end(), data, data + length);
    } else if (std::memcmp(type, "IEND", 4) == 0) {
      ended = true;
    }
    at += 12 + length;
  }
  if (packed.width == 0 || !ended) {
    error = "the PNG has no header or no end";
    return std::nullopt;
  }
  return packed;
}

// Undoes a row's filter: `row` gets the pixels of the filtered bytes `d`, given
// the row before it (none for the first row).
void Unfilter(std::uint8_t filter, const std::uint8_t* d, std::uint8_t* row, const std::uint8_t* above,
              std::size_t stride) {
  // Each filter in a loop of its own: this is most of what a warm launch pays for its art.
  switch (filter) {
    case 0:
      std::memcpy(row, d, stride);
      break;
    case 1:
      for (std::size_t i = 0; i < stride; ++i) row[i] = static_cast<std::uint8_t>(d[i] + (i >= 4 ? row[i - 4] : 0));
      break;
    case 2:
      for (std::size_t i = 0; i < stride; ++i) row[i] = static_cast<std::uint8_t>(d[i] + (above ? above[i] : 0));
      break;
    case 3:
      for (std::size_t i = 0; i < stride; ++i) {
        const int a = i >= 4 ? row[i - 4] : 0, b = above ? above[i] : 0;
        row[i] = static_cast<std::uint8_t>(d[i] + (a + b) / 2);
      }
      break;
    default:
      if (above == nullptr) {
        for (std::size_t i = 0; i < stride; ++i) row[i] = static_cast<std::uint8_t>(d[i] + (i >= 4 ? row[i - 4] : 0));
      } else {
        for (std::size_t i = 0; i < 4; ++i) row[i] = static_cast<std::uint8_t>(d[i] + above[i]);
        for (std::size_t i = 4; i < stride; ++i) row[i] = static_cast<std::uint8_t>(d[i] + Paeth(row[i - 4], above[i], above[i - 4]));
      }
      break;
  }
}

// The file's rows, unpacked and unfiltered, each handed to `put(y, row)` as
// straight RGBA; `rowAt(y)` says where row y is unfiltered (a row the next
// one reads back).
template <typename RowAt, typename Put>
bool Unpacked(const Packed& packed, std::string& error, RowAt rowAt, Put put) {
  const std::size_t stride = static_cast<std::size_t>(packed.width) * 4;
  std::vector<std::uint8_t> raw((stride + 1) * static_cast<std::size_t>(packed.height));
  if (!Unpack(packed.data, raw)) {
    error = "the PNG's pixels cannot be unpacked";
    return false;
  }
  const std::uint8_t* above = nullptr;
  for (int y = 0; y < packed.height; ++y) {
    const std::uint8_t* in = &raw[static_cast<std::size_t>(y) * (stride + 1)];
    if (in[0] > 4) {
      error = "the PNG has an unknown row filter";
      return false;
    }
    std::uint8_t* row = rowAt(y);
    Unfilter(in[0], in + 1, row, above, stride);
    put(y, row);
    above = row;
  }
  return true;
}

}  // namespace

std::optional<Picture> DecodePng(const std::vector<std::uint8_t>& bytes, std::string& error) {
  auto packed = ReadChunks(bytes, error);
  if (!packed) return std::nullopt;
  Picture picture;
  picture.width = packed->width;
  picture.height = packed->height;
  const std::size_t stride = static_cast<std::size_t>(picture.width) * 4;
  picture.rgba.resize(stride * static_cast<std::size_t>(picture.height));
  const auto rowAt = [&](int y) { return picture.rgba.data() + static_cast<std::size_t>(y) * stride; };
  if (!Unpacked(*packed, error, rowAt, [](int, const std::uint8_t*) {})) return std::nullopt;
  return picture;
}

bool DecodePngInto(const std::vector<std::uint8_t>& bytes, const PixelsOut& out, std::string& error) {
  auto packed = ReadChunks(bytes, error);
  if (!packed) return false;
  if (packed->width != out.width || packed->height != out.height) {
    error = "the PNG is " + std::to_string(packed->width) + "x" + std::to_string(packed->height) + ", not " +
            std::to_string(out.width) + "x" + std::to_string(out.height);
    return false;
  }
  // Two rows in turn: each is unfiltered against the one before, then written out in the order asked for.
  const std::size_t stride = static_cast<std::size_t>(packed->width) * 4;
  std::vector<std::uint8_t> rows(stride * 2);
  const auto rowAt = [&](int y) { return rows.data() + static_cast<std::size_t>(y % 2) * stride; };
  const auto put = [&](int y, const std::uint8_t* row) {
    PutRow(row, out.width, out.pixels + static_cast<std::size_t>(y) * out.pitch, out.order);
  };
  return Unpacked(*packed, error, rowAt, put);
}

bool WritePng(const std::filesystem::path& file, const Picture& picture, std::string& error) {
  return WritePngBytes(file, EncodePng(picture), error);
}

bool WritePngBytes(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes, std::string& error) {
  static std::atomic<std::uint64_t> writes{0};
  // A name of this process's own, so that two games filling one cache never
  // write into the same file; the rename makes the picture appear whole.
  std::filesystem::path temporary = file;
  temporary += ".";
  temporary += std::to_string(::getpid());
  temporary += ".";
  temporary += std::to_string(++writes);  // and of this write's own: two threads may write one picture
  temporary += ".part";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
      error = "cannot write " + temporary.string();
      return false;
    }
  }
  std::error_code code;
  std::filesystem::rename(temporary, file, code);
  if (code) {
    error = "cannot write " + file.string() + ": " + code.message();
    return false;
  }
  return true;
}

std::optional<std::vector<std::uint8_t>> ReadFileBytes(const std::filesystem::path& file, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot open " + file.string();
    return std::nullopt;
  }
  return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::optional<Picture> ReadPng(const std::filesystem::path& file, std::string& error) {
  const auto bytes = ReadFileBytes(file, error);
  if (!bytes) return std::nullopt;
  auto picture = DecodePng(*bytes, error);
  if (!picture) error = file.string() + ": " + error;
  return picture;
}

}  // namespace cavetap::art
