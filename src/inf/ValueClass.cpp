/*
 * Sorts a value text into integer, floating or text by trying to read it. The integer reading goes
 * first and takes decimal and hex forms; what it refuses goes to the float reading, and what both
 * refuse is text. The numbers read are dropped afterwards, so the readings need to be exact only
 * about what they accept.
 */
#include "inf/ValueClass.h"

#include <charconv>
#include <limits>
#include <string>

namespace {

// The readings report failure with an in-band value, so a text that reads as
// exactly that value is treated as not read: the classes follow from that.
constexpr qint32 NotAnInteger = -2000000000;
constexpr double NotANumber = 1E300;

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

int hexDigitValue(QChar c)
{
    if (isDigit(c))
        return c.unicode() - u'0';
    if (c >= u'a' && c <= u'f')
        return c.unicode() - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c.unicode() - u'A' + 10;
    return -1;
}

qsizetype skipBlanks(QStringView text, qsizetype i)
{
    while (i < text.size() && text[i] == u' ')
        ++i;
    return i;
}

qint32 readHexInteger(QStringView digits, bool negative)
{
    quint64 value = 0;
    for (QChar c : digits) {
        const int digit = hexDigitValue(c);
        if (digit < 0)
            return NotAnInteger;
        value = value * 16 + quint64(digit);
        // Checking after each digit keeps the value under 36 bits, so a digit string of any length
        // cannot overflow the 64.
        if (value > 0xFFFFFFFFu)
            return NotAnInteger;
    }
    // The 32 bits are a signed number; negating wraps like the machine does.
    const quint32 bits = negative ? 0u - quint32(value) : quint32(value);
    // "$FFFFFFFF" reads as -1, and so does "-$1".
    return qint32(bits);
}

qint32 readDecimalInteger(QStringView digits, bool negative)
{
    // The negative range reaches one further: -2147483648 is an integer, while 2147483648 is left
    // to the float reading.
    const quint64 limit = negative ? 2147483648u : 2147483647u;
    quint64 value = 0;
    for (QChar c : digits) {
        if (!isDigit(c))
            return NotAnInteger;
        value = value * 10 + quint64(c.unicode() - u'0');
        if (value > limit)
            return NotAnInteger;
    }
    // Negated in 64 bits, because 2147483648 has no positive form in 32.
    return negative ? qint32(-qint64(value)) : qint32(value);
}

qint32 readInteger(QStringView text)
{
    qsizetype i = skipBlanks(text, 0);
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    bool hex = false;
    // The sign comes before the prefix: "-$10" and "-0x10" both read as -16.
    if (i < text.size() && (text[i] == u'$' || text[i] == u'x' || text[i] == u'X')) {
        hex = true;
        i += 1;
    } else if (i + 1 < text.size() && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
        hex = true;
        i += 2;
    }
    const QStringView digits = text.mid(i);
    // A sign or prefix with nothing behind it is no number.
    if (digits.isEmpty())
        return NotAnInteger;
    return hex ? readHexInteger(digits, negative) : readDecimalInteger(digits, negative);
}

qsizetype takeDigits(QStringView text, qsizetype i, std::string &out)
{
    while (i < text.size() && isDigit(text[i]))
        out += char(text[i++].unicode());
    return i;
}

double readFloat(QStringView text, QChar decimalSeparator)
{
    // The accepted form is rebuilt in the C notation and converted by a
    // locale-free, correctly rounding parser.
    std::string number;
    qsizetype i = skipBlanks(text, 0);
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        // The parser used below takes no leading "+", so a plus is skipped and not copied.
        if (text[i] == u'-')
            number += '-';
        ++i;
    }
    // Gives the parser a digit when the text starts with the separator: with a comma, "-,5"
    // becomes "-0.5".
    number += '0';
    const qsizetype mantissaStart = i;
    i = takeDigits(text, i, number);
    // Only the user's separator is accepted: with a comma set, "1.5" stops at the point and ends
    // up as text.
    if (i < text.size() && text[i] == decimalSeparator) {
        number += '.';
        i = takeDigits(text, i + 1, number);
    }
    if (i == mantissaStart)
        return NotANumber;
    if (i < text.size() && (text[i] == u'e' || text[i] == u'E')) {
        number += 'e';
        ++i;
        if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
            number += char(text[i++].unicode());
        // An exponent without digits then counts as zero: "5E" becomes "05e0".
        number += '0';
        i = takeDigits(text, i, number);
    }
    // Trailing blanks are allowed; anything else left over makes the whole text fail.
    if (skipBlanks(text, i) != text.size())
        return NotANumber;

    double value = 0;
    const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
    // Values too small for the type arrive here as well; to the caller it matters only that the
    // text was read.
    if (result.ec == std::errc::result_out_of_range)
        return std::numeric_limits<double>::infinity(); // beyond the type's range: still a number
    return value;
}

} // namespace

ValueClass ClassifyValue(const QString &value, QChar decimalSeparator)
{
    if (readInteger(value) != NotAnInteger) {
        // Only hex digits can bring an "e" into a text that read as an integer: "$1E" is classed
        // as Floating, "$1F" as Integer.
        const bool looksFloating = value.contains(u'.') || value.contains(u'e') || value.contains(u'E');
        return looksFloating ? ValueClass::Floating : ValueClass::Integer;
    }
    // Whole numbers beyond 32 bits end here: "3000000000" is Floating.
    return readFloat(value, decimalSeparator) != NotANumber ? ValueClass::Floating : ValueClass::Text;
}
