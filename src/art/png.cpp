#include "art/png.h"

#include <unistd.h>

#include <zlib.h>
#ifdef CAVETAP_LIBDEFLATE
#include <libdeflate.h>
#endif

#include <algorithm>
#include <atomic>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <utility>

#include "engine/parallel.h"

namespace cavetap::art {
namespace {

// A picture is packed in strips of this many rows, each of which unpacks on its own.
constexpr int kStripRows = 64;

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

// The zlib stream unpacked into exactly `size` bytes at `raw`; false if it is damaged or of another size.
bool Unpack(const std::vector<std::uint8_t>& packed, std::uint8_t* raw, std::size_t size) {
#ifdef CAVETAP_LIBDEFLATE
  libdeflate_decompressor* unpacker = libdeflate_alloc_decompressor();
  if (unpacker == nullptr) return false;
  const libdeflate_result result =
      libdeflate_zlib_decompress(unpacker, packed.data(), packed.size(), raw, size, nullptr);
  libdeflate_free_decompressor(unpacker);
  return result == LIBDEFLATE_SUCCESS;
#else
  uLongf rawSize = static_cast<uLongf>(size);
  return uncompress(raw, &rawSize, packed.data(), static_cast<uLong>(packed.size())) == Z_OK && rawSize == size;
#endif
}

}  // namespace

std::vector<std::uint8_t> EncodePng(const Picture& picture) {
  const std::size_t stride = static_cast<std::size_t>(picture.width) * 4;
  // Each row by whichever of the "sub" and "up" filters leaves smaller numbers:
  // both compress smooth art well and both are quick to undo when loading. The
  // first row of each strip is by "sub", which looks at no row above it.
  std::vector<std::uint8_t> raw;
  raw.reserve((stride + 1) * static_cast<std::size_t>(picture.height));
  std::vector<std::uint8_t> sub(stride), up(stride);
  for (int y = 0; y < picture.height; ++y) {
    const std::uint8_t* row = picture.rgba.data() + static_cast<std::size_t>(y) * stride;
    const std::uint8_t* above = y % kStripRows != 0 ? row - stride : nullptr;
    std::uint64_t subCost = 0, upCost = 0;
    for (std::size_t i = 0; i < stride; ++i) {
      sub[i] = static_cast<std::uint8_t>(row[i] - (i >= 4 ? row[i - 4] : 0));
      up[i] = static_cast<std::uint8_t>(row[i] - (above ? above[i] : 0));
      subCost += sub[i] < 128 ? sub[i] : 256u - sub[i];
      upCost += up[i] < 128 ? up[i] : 256u - up[i];
    }
    const bool useUp = above != nullptr && upCost < subCost;
    raw.push_back(useUp ? 2 : 1);
    raw.insert(raw.end(), useUp ? up.begin() : sub.begin(), useUp ? up.end() : sub.end());
  }
  // One zlib stream, as any reader takes it, flushed whole after each strip:
  // a strip's data then unpacks on its own, and the "stRP" chunk says where
  // each begins, so that a picture is unpacked strip by strip on all cores.
  const auto strips = static_cast<std::size_t>((picture.height + kStripRows - 1) / kStripRows);
  std::vector<std::uint8_t> packed(compressBound(static_cast<uLong>(raw.size())) + strips * 16 + 64);
  std::vector<std::uint8_t> where;
  Put32(where, static_cast<std::uint32_t>(kStripRows));
  z_stream stream{};
  bool packedWhole = deflateInit(&stream, 6) == Z_OK;
  stream.next_out = packed.data();
  stream.avail_out = static_cast<uInt>(packed.size());
  const std::size_t rowBytes = stride + 1;
  for (std::size_t strip = 0; packedWhole && strip < strips; ++strip) {
    const std::size_t first = strip * kStripRows;
    const std::size_t rows = std::min<std::size_t>(kStripRows, static_cast<std::size_t>(picture.height) - first);
    stream.next_in = raw.data() + first * rowBytes;
    stream.avail_in = static_cast<uInt>(rows * rowBytes);
    // The stream's own two bytes of header come before the first strip.
    Put32(where, static_cast<std::uint32_t>(strip == 0 ? 2 : stream.total_out));
    const bool last = strip + 1 == strips;
    const int result = deflate(&stream, last ? Z_FINISH : Z_FULL_FLUSH);
    packedWhole = packedWhole && stream.avail_in == 0 && result == (last ? Z_STREAM_END : Z_OK);
  }
  packed.resize(stream.total_out);
  deflateEnd(&stream);
  if (!packedWhole) {
    // Never seen: the room above is more than zlib's bound. One stream without strips, then.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    packed.assign(packedSize, 0);
    compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 6);
    packed.resize(packedSize);
  }

  std::vector<std::uint8_t> out(kSignature, kSignature + 8);
  std::vector<std::uint8_t> header;
  Put32(header, static_cast<std::uint32_t>(picture.width));
  Put32(header, static_cast<std::uint32_t>(picture.height));
  header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, adaptive filters, not interlaced
  PutChunk(out, "IHDR", header);
  if (packedWhole) PutChunk(out, "stRP", where);
  PutChunk(out, "IDAT", packed);
  PutChunk(out, "IEND", {});
  return out;
}

namespace {

// A PNG file's size and its packed pixels, the file checked chunk by chunk.
struct Packed {
  int width = 0, height = 0;
  std::vector<std::uint8_t> data;
  int stripRows = 0;                 // 0: one stream to unpack whole
  std::vector<std::uint32_t> strips;  // where each strip's data begins in `data`
};

// The strips a "stRP" chunk lists, if they fit the picture and its data; else none.
void TakeStrips(const std::uint8_t* chunk, std::uint32_t length, Packed& packed) {
  if (length < 8 || length % 4 != 0 || packed.height == 0) return;
  const std::uint32_t rows = Get32(chunk);
  const std::uint32_t count = length / 4 - 1;
  if (rows == 0 || rows > 16384 || count != (static_cast<std::uint32_t>(packed.height) + rows - 1) / rows) return;
  std::vector<std::uint32_t> strips;
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint32_t at = Get32(chunk + 4 + 4 * i);
    if ((i == 0 && at != 2) || (i > 0 && at <= strips.back()) || at >= packed.data.size()) return;
    strips.push_back(at);
  }
  packed.stripRows = static_cast<int>(rows);
  packed.strips = std::move(strips);
}

std::optional<Packed> ReadChunks(const std::vector<std::uint8_t>& bytes, std::string& error) {
  if (bytes.size() < 8 || std::memcmp(bytes.data(), kSignature, 8) != 0) {
    error = "not a PNG file";
    return std::nullopt;
  }
  Packed packed;
  bool ended = false;
  const std::uint8_t* strips = nullptr;
  std::uint32_t stripsLength = 0;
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
    } else if (std::memcmp(type, "stRP", 4) == 0) {
      strips = data;
      stripsLength = length;
    }
    at += 12 + length;
  }
  if (packed.width == 0 || !ended) {
    error = "the PNG has no header or no end";
    return std::nullopt;
  }
  if (strips != nullptr) TakeStrips(strips, stripsLength, packed);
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

// Raw deflate data that a full flush ended (or the stream's last block), unpacked into exactly `raw`.
bool UnpackStrip(const std::uint8_t* data, std::size_t size, std::uint8_t* raw, std::size_t rawSize) {
  // A flushed strip has no last block of its own: an empty one is put after it.
  std::vector<std::uint8_t> whole(data, data + size);
  whole.insert(whole.end(), {0x03, 0x00});
#ifdef CAVETAP_LIBDEFLATE
  libdeflate_decompressor* unpacker = libdeflate_alloc_decompressor();
  if (unpacker == nullptr) return false;
  std::size_t made = 0;
  const libdeflate_result result =
      libdeflate_deflate_decompress_ex(unpacker, whole.data(), whole.size(), raw, rawSize, nullptr, &made);
  libdeflate_free_decompressor(unpacker);
  return result == LIBDEFLATE_SUCCESS && made == rawSize;
#else
  z_stream stream{};
  if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) return false;
  stream.next_in = whole.data();
  stream.avail_in = static_cast<uInt>(whole.size());
  stream.next_out = raw;
  stream.avail_out = static_cast<uInt>(rawSize);
  const int result = inflate(&stream, Z_FINISH);
  const bool ended = result == Z_STREAM_END && stream.total_out == rawSize;
  inflateEnd(&stream);
  return ended;
#endif
}

// The file's rows, unpacked and unfiltered: row y into `rowAt(y)` as straight
// RGBA, then `finish(row)` once the row below no longer reads it. A file in
// strips is unpacked strip by strip on all cores.
template <typename RowAt, typename Finish>
bool Unpacked(const Packed& packed, std::string& error, RowAt rowAt, Finish finish) {
  const std::size_t stride = static_cast<std::size_t>(packed.width) * 4;
  const std::size_t rowBytes = stride + 1;
  // A file in one stream is unpacked whole at once; a strip into a buffer its
  // thread keeps (fresh pages for every picture cost more than the unpacking,
  // and more still when threads take them at once). Every byte of either is
  // unpacked into before it is read: neither is cleared first.
  const bool inStrips = !packed.strips.empty();
  std::unique_ptr<std::uint8_t[]> whole;
  if (!inStrips) {
    const std::size_t rawSize = rowBytes * static_cast<std::size_t>(packed.height);
    whole.reset(new std::uint8_t[rawSize]);
    if (!Unpack(packed.data, whole.get(), rawSize)) {
      error = "the PNG's pixels cannot be unpacked";
      return false;
    }
  }
  const int stripRows = inStrips ? packed.stripRows : packed.height;
  const auto strips = static_cast<std::size_t>((packed.height + stripRows - 1) / stripRows);
  std::vector<const char*> problems(strips, nullptr);
  const auto strip = [&](std::size_t index) {
    const int first = static_cast<int>(index) * stripRows;
    const int end = std::min(packed.height, first + stripRows);
    std::uint8_t* in = whole.get();
    if (inStrips) {
      const std::size_t from = packed.strips[index];
      // The last strip's data ends before the stream's check value.
      const std::size_t to = index + 1 < strips ? packed.strips[index + 1] : packed.data.size() - 4;
      const std::size_t size = static_cast<std::size_t>(end - first) * rowBytes;
      thread_local std::vector<std::uint8_t> kept;
      if (kept.size() < size) kept.resize(size);
      in = kept.data();
      if (to <= from || !UnpackStrip(packed.data.data() + from, to - from, in, size)) {
        problems[index] = "the PNG's pixels cannot be unpacked";
        return;
      }
      if (in[0] > 1) {
        problems[index] = "the PNG's strips are not apart";
        return;
      }
    }
    std::uint8_t* above = nullptr;
    for (int y = first; y < end; ++y, in += rowBytes) {
      if (in[0] > 4) {
        problems[index] = "the PNG has an unknown row filter";
        return;
      }
      std::uint8_t* row = rowAt(y);
      Unfilter(in[0], in + 1, row, above, stride);
      if (above != nullptr) finish(above);
      above = row;
    }
    if (above != nullptr) finish(above);
  };
  if (inStrips) {
    ParallelFor(strips, strip);
  } else {
    strip(0);
  }
  for (const char* problem : problems) {
    if (problem != nullptr) {
      error = problem;
      return false;
    }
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
  if (!Unpacked(*packed, error, rowAt, [](std::uint8_t*) {})) return std::nullopt;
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
  // Each row is unfiltered in place, as RGBA, and turned to the order asked for once the row below is.
  const std::size_t width = static_cast<std::size_t>(out.width);
  const auto rowAt = [&](int y) { return out.pixels + static_cast<std::size_t>(y) * out.pitch; };
  const auto finish = [&](std::uint8_t* row) {
    if (out.order == PixelsOut::Order::Rgba) return;
    for (std::size_t i = 0; i < width * 4; i += 4) std::swap(row[i], row[i + 2]);
  };
  return Unpacked(*packed, error, rowAt, finish);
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
