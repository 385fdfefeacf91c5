/*
 * Builds compressed copies of a text in memory for the compressed-file tests: zstd, with a
 * checksum on request, and gzip through zlib. Failures are non-fatal expectations, so a test goes
 * on with whatever bytes came out.
 */
#pragma once

#include <gtest/gtest.h>
#include <zlib.h>
#include <zstd.h>

#include <string>

// A text as zstd and gzip compress it, for the tests of compressed files.

inline std::string zstdOf(const std::string& text, bool checksum = false) {
    ZSTD_CCtx* context = ZSTD_createCCtx();
    ZSTD_CCtx_setParameter(context, ZSTD_c_checksumFlag, checksum ? 1 : 0);
    // ZSTD_compressBound leaves room for the worst case, so one ZSTD_compress2 call finishes the
    // frame and `out` is then cut to the n bytes written.
    std::string out(ZSTD_compressBound(text.size()), '\0');
    const std::size_t n = ZSTD_compress2(context, out.data(), out.size(), text.data(), text.size());
    ZSTD_freeCCtx(context);
    EXPECT_FALSE(ZSTD_isError(n));
    out.resize(n);
    return out;
}

inline std::string gzipOf(const std::string& text) {
    z_stream z{};
    // A window of 16 + MAX_WBITS makes zlib write a gzip header and trailer.
    EXPECT_EQ(deflateInit2(&z, 6, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY), Z_OK);
    std::string out(deflateBound(&z, static_cast<uLong>(text.size())) + 64, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    z.avail_in = static_cast<uInt>(text.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}
