#include "platform/BodyDecoder.h"

#include <brotli/decode.h>
#include <zlib.h>
#include <zstd.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <optional>

namespace kestavel {
namespace {

constexpr std::size_t kOutputPiece = 16384;

std::string Normalised(std::string_view coding) {
    const auto first = coding.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const auto last = coding.find_last_not_of(" \t");
    std::string value(coding.substr(first, last - first + 1));
    std::transform(value.begin(), value.end(), value.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return value;
}

// Appends what a decoder produced, unless it passes the cap.
bool Append(std::string& body, const char* data, std::size_t size, std::size_t cap) {
    if (size > cap - std::min(cap, body.size())) return false;
    body.append(data, size);
    return true;
}

// gzip (one member after another, as gzip itself allows) and deflate in its zlib wrapping.
class ZlibDecoder final : public BodyDecoder {
  public:
    ZlibDecoder(int windowBits, bool members) : members_(members) {
        ready_ = inflateInit2(&stream_, windowBits) == Z_OK;
    }
    ~ZlibDecoder() override {
        if (ready_) inflateEnd(&stream_);
    }
    ZlibDecoder(const ZlibDecoder&) = delete;
    ZlibDecoder& operator=(const ZlibDecoder&) = delete;

    Status decode(std::string_view piece, std::string& body, std::size_t cap) override {
        if (!ready_) return Status::Corrupt;
        // zlib counts its input in 32 bits.
        constexpr std::size_t kSlice = std::size_t{1} << 20;
        while (!piece.empty()) {
            const std::string_view slice = piece.substr(0, kSlice);
            piece.remove_prefix(slice.size());
            const Status status = decodeSlice(slice, body, cap);
            if (status != Status::Fine) return status;
        }
        return Status::Fine;
    }
    bool complete() const override { return ended_; }

  private:
    Status decodeSlice(std::string_view slice, std::string& body, std::size_t cap) {
        // zlib never writes through next_in.
        stream_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(slice.data()));
        stream_.avail_in = static_cast<uInt>(slice.size());
        bool outputFull = false;
        for (;;) {
            if (ended_ && stream_.avail_in > 0) {
                if (!members_ || inflateReset(&stream_) != Z_OK) return Status::Corrupt;
                ended_ = false;
            }
            if (ended_ || (stream_.avail_in == 0 && !outputFull)) return Status::Fine;
            char out[kOutputPiece];
            stream_.next_out = reinterpret_cast<Bytef*>(out);
            stream_.avail_out = static_cast<uInt>(sizeof out);
            const int result = inflate(&stream_, Z_NO_FLUSH);
            // No progress is possible until more input comes.
            if (result == Z_BUF_ERROR) return Status::Fine;
            if (result != Z_OK && result != Z_STREAM_END) return Status::Corrupt;
            if (!Append(body, out, sizeof out - stream_.avail_out, cap)) return Status::PastCap;
            ended_ = result == Z_STREAM_END;
            outputFull = stream_.avail_out == 0;
        }
    }

    z_stream stream_{};
    bool ready_ = false;
    bool members_;
    bool ended_ = false;
};

class BrotliBodyDecoder final : public BodyDecoder {
  public:
    BrotliBodyDecoder() : state_(BrotliDecoderCreateInstance(nullptr, nullptr, nullptr)) {}
    ~BrotliBodyDecoder() override {
        if (state_) BrotliDecoderDestroyInstance(state_);
    }
    BrotliBodyDecoder(const BrotliBodyDecoder&) = delete;
    BrotliBodyDecoder& operator=(const BrotliBodyDecoder&) = delete;

    Status decode(std::string_view piece, std::string& body, std::size_t cap) override {
        if (!state_) return Status::Corrupt;
        if (piece.empty()) return Status::Fine;
        if (ended_) return Status::Corrupt;  // bytes after the end of the stream
        std::size_t inLeft = piece.size();
        const auto* in = reinterpret_cast<const std::uint8_t*>(piece.data());
        for (;;) {
            std::uint8_t out[kOutputPiece];
            std::size_t outLeft = sizeof out;
            std::uint8_t* next = out;
            const BrotliDecoderResult result =
                BrotliDecoderDecompressStream(state_, &inLeft, &in, &outLeft, &next, nullptr);
            if (!Append(body, reinterpret_cast<const char*>(out), sizeof out - outLeft, cap)) {
                return Status::PastCap;
            }
            switch (result) {
                case BROTLI_DECODER_RESULT_SUCCESS:
                    ended_ = true;
                    return inLeft == 0 ? Status::Fine : Status::Corrupt;
                case BROTLI_DECODER_RESULT_NEEDS_MORE_INPUT:
                    return Status::Fine;
                case BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT:
                    break;
                default:
                    return Status::Corrupt;
            }
        }
    }
    bool complete() const override { return ended_; }

  private:
    BrotliDecoderState* state_;
    bool ended_ = false;
};

// One zstd frame after another, as the format allows. zstd's streaming decoder lets a frame end
// on an empty last block short of the size its header declares, which its one-call decoder
// refuses: the decoder counts each frame's bytes against its header itself, so that a body
// reads the same however its pieces arrive.
class ZstdDecoder final : public BodyDecoder {
  public:
    ZstdDecoder() : stream_(ZSTD_createDStream()) {
        if (stream_ && ZSTD_isError(ZSTD_initDStream(stream_))) {
            ZSTD_freeDStream(stream_);
            stream_ = nullptr;
        }
    }
    ~ZstdDecoder() override {
        if (stream_) ZSTD_freeDStream(stream_);
    }
    ZstdDecoder(const ZstdDecoder&) = delete;
    ZstdDecoder& operator=(const ZstdDecoder&) = delete;

    Status decode(std::string_view piece, std::string& body, std::size_t cap) override {
        if (!stream_) return Status::Corrupt;
        ZSTD_inBuffer in{piece.data(), piece.size(), 0};
        for (;;) {
            char out[kOutputPiece];
            ZSTD_outBuffer buffer{out, sizeof out, 0};
            const std::size_t taken = in.pos;
            const std::size_t hint = ZSTD_decompressStream(stream_, &buffer, &in);
            if (ZSTD_isError(hint)) return Status::Corrupt;
            if (!Append(body, out, buffer.pos, cap)) return Status::PastCap;
            noteFrameBytes(piece.substr(taken, in.pos - taken), buffer.pos);
            // A call that moved nothing says nothing about where the stream stands; one that
            // ends a frame stops at its end.
            if (in.pos > taken || buffer.pos > 0) {
                if (hint == 0 && !frameEndsAtItsSize()) return Status::Corrupt;
                ended_ = hint == 0;
            }
            if (in.pos == in.size && buffer.pos < buffer.size) return Status::Fine;
        }
    }
    bool complete() const override { return ended_; }

  private:
    void noteFrameBytes(std::string_view input, std::size_t output) {
        if (ended_) {  // a new frame begins
            header_.clear();
            declared_.reset();
            produced_ = 0;
        }
        produced_ += output;
        if (declared_) return;
        // The longest header a frame may have; a skippable frame declares nothing decoded.
        constexpr std::size_t kLongestHeader = 18;
        header_.append(input.substr(0, kLongestHeader - std::min(kLongestHeader, header_.size())));
        const unsigned long long size = ZSTD_getFrameContentSize(header_.data(), header_.size());
        if (size != ZSTD_CONTENTSIZE_ERROR) declared_ = size;
    }
    bool frameEndsAtItsSize() const {
        return !declared_ || *declared_ == ZSTD_CONTENTSIZE_UNKNOWN || *declared_ == produced_;
    }

    ZSTD_DStream* stream_;
    bool ended_ = false;
    // The frame being decoded: the first bytes of its header, the size the header declares
    // once read, and the bytes decoded of it.
    std::string header_;
    std::optional<unsigned long long> declared_;
    unsigned long long produced_ = 0;
};

}  // namespace

std::unique_ptr<BodyDecoder> BodyDecoder::forCoding(std::string_view coding) {
    const std::string name = Normalised(coding);
    // 16 added to the window size: a gzip header and trailer around the deflate stream.
    if (name == "gzip" || name == "x-gzip") return std::make_unique<ZlibDecoder>(15 + 16, true);
    if (name == "deflate") return std::make_unique<ZlibDecoder>(15, false);
    if (name == "br") return std::make_unique<BrotliBodyDecoder>();
    if (name == "zstd") return std::make_unique<ZstdDecoder>();
    return nullptr;
}

bool IsIdentityCoding(std::string_view coding) {
    const std::string name = Normalised(coding);
    return name.empty() || name == "identity";
}

}  // namespace kestavel
