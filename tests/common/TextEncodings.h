// Text written as editors save it, for the tests of the text file's reader: UTF-8, UTF-16 in
// either byte order, and the Russian ANSI code page (1251) both ways. Written here without the
// reader's own decoding, so that the tests check it against something else.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace testing_support {

inline const char16_t kCp1251High[128] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417, 0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427, 0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437, 0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447, 0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
};

// Code page 1251 as the system's ANSI code page decodes it.
inline std::u16string FromCp1251(std::string_view bytes) {
    std::u16string text;
    for (unsigned char b : bytes) text.push_back(b < 0x80 ? char16_t(b) : kCp1251High[b - 0x80]);
    return text;
}
// Text that code page 1251 holds.
inline std::string ToCp1251(std::u16string_view text) {
    std::string bytes;
    for (char16_t u : text) {
        if (u < 0x80) {
            bytes.push_back(static_cast<char>(u));
            continue;
        }
        for (int i = 0; i < 128; ++i)
            if (kCp1251High[i] == u) bytes.push_back(static_cast<char>(0x80 + i));
    }
    return bytes;
}

// Valid UTF-16 (pairs joined) as UTF-8.
inline std::string ToUtf8(std::u16string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size())
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += {static_cast<char>(0xC0 | c >> 6), static_cast<char>(0x80 | (c & 0x3F))};
        } else if (c < 0x10000) {
            out += {static_cast<char>(0xE0 | c >> 12), static_cast<char>(0x80 | (c >> 6 & 0x3F)),
                    static_cast<char>(0x80 | (c & 0x3F))};
        } else {
            out += {static_cast<char>(0xF0 | c >> 18), static_cast<char>(0x80 | (c >> 12 & 0x3F)),
                    static_cast<char>(0x80 | (c >> 6 & 0x3F)), static_cast<char>(0x80 | (c & 0x3F))};
        }
    }
    return out;
}

// Code units as bytes, little- or big-endian.
inline std::string ToUtf16(std::u16string_view text, bool littleEndian) {
    std::string out;
    for (char16_t u : text) {
        const char low = static_cast<char>(u & 0xFF), high = static_cast<char>(u >> 8);
        out += littleEndian ? std::string{low, high} : std::string{high, low};
    }
    return out;
}

inline const std::string kUtf8Mark = "\xEF\xBB\xBF";
inline const std::string kUtf16LeMark = "\xFF\xFE";
inline const std::string kUtf16BeMark = "\xFE\xFF";

}  // namespace testing_support
