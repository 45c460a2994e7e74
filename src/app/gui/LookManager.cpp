/*
 * Keeps a table of colour sets, turns a chosen row into a full QPalette and applies it to the
 * whole QApplication. setActive takes one of two ways: the native name brings back the style
 * remembered at construction and clears the palette, while any other name goes through palette(),
 * which finds the row and hands it to paletteOf, and then runs on Fusion. names() and palette()
 * read the same table, so adding a row is enough to add a look. The remembered style name is
 * shared by all managers in the process.
 */
#include "app/gui/LookManager.h"

#include "base/AppError.h"

#include <QApplication>
#include <QStyle>
#include <algorithm>
#include <iterator>

// setActive compares with this before it searches the table, so a row of the same name could never
// be chosen. Names must match in full, which keeps "Windows10" apart from it.
const QString LookManager::NativeLook = QStringLiteral("Windows");
// Has to stay the name of a row in the table below, or palette() throws for it.
const QString LookManager::TreeLook = QStringLiteral("Slate Classico");

namespace {

// The colours a look is made of; the rest of its palette is derived.
struct LookColours
{
    const char *name;
    // Written as 0xRRGGBB with no alpha byte; QColor's QRgb constructor ignores alpha and makes
    // them opaque.
    QRgb window, windowText, base, text, button, buttonText, highlight, highlightedText;
};

// The built-in looks, in the order the look menu lists them.
constexpr LookColours builtInLooks[] = {
    // name                    window    winText   base      text      button    btnText   highlight hlText
    {"Amakrits",               0x2e2a27, 0xe6ddd3, 0x25221f, 0xece4da, 0x3a3531, 0xe6ddd3, 0xa55a1c, 0xffffff},
    {"Amethyst Kamri",         0xece6f2, 0x2a1f36, 0xfaf7fc, 0x2a1f36, 0xddd2ea, 0x2a1f36, 0x8e5cb5, 0xffffff},
    {"Aqua Graphite",          0x3b3f44, 0xe4e8ec, 0x2c2f33, 0xe8ecf0, 0x474c52, 0xe4e8ec, 0x1a7896, 0xffffff},
    {"Aqua Light Slate",       0xe3e9ee, 0x1e2a33, 0xf7fafc, 0x1e2a33, 0xd2dce4, 0x1e2a33, 0x1a7896, 0xffffff},
    {"Auric",                  0x2b2b2b, 0xf0e2b6, 0x1f1f1f, 0xf3e7c4, 0x383632, 0xf0e2b6, 0xc9a227, 0x1a1a1a},
    {"Carbon",                 0x2d2d30, 0xdcdcdc, 0x1e1e1e, 0xe0e0e0, 0x3c3c3f, 0xdcdcdc, 0x3f6ea8, 0xffffff},
    {"Charcoal Dark Slate",    0x2f3437, 0xd8dde0, 0x23272a, 0xdde2e5, 0x3b4145, 0xd8dde0, 0x52707f, 0xffffff},
    {"Cobalt XEMedia",         0x1d2a44, 0xdbe5f5, 0x14203a, 0xe3ebf8, 0x27385a, 0xdbe5f5, 0x2f6fd6, 0xffffff},
    {"Cyan Dusk",              0x23313a, 0xd5eef2, 0x1a252c, 0xddf3f6, 0x2d3f4a, 0xd5eef2, 0x17808c, 0xffffff},
    {"Cyan Night",             0x161d24, 0xc9e9ef, 0x0f151a, 0xd2f0f5, 0x1f2931, 0xc9e9ef, 0x007a8c, 0xffffff},
    {"Emerald Light Slate",    0xe4ebe8, 0x1d2b25, 0xf8fbf9, 0x1d2b25, 0xd3e0da, 0x1d2b25, 0x187d55, 0xffffff},
    {"Glossy",                 0x262a30, 0xe8ecf2, 0x1b1e22, 0xeef1f5, 0x363c45, 0xe8ecf2, 0x2f78c4, 0xffffff},
    {"Glow",                   0x1f1f2b, 0xdcdcf0, 0x16161f, 0xe4e4f5, 0x2c2c3d, 0xdcdcf0, 0x5a4ce0, 0xffffff},
    {"Golden Graphite",        0x34363a, 0xece5d0, 0x26282b, 0xf0e9d4, 0x414449, 0xece5d0, 0xd4a017, 0x1a1a1a},
    {"Iceberg Classico",       0xe6eef5, 0x1b2a38, 0xffffff, 0x1b2a38, 0xd6e3ef, 0x1b2a38, 0x3872a8, 0xffffff},
    {"Lavender Classico",      0xebe8f4, 0x2a2540, 0xffffff, 0x2a2540, 0xdcd7ec, 0x2a2540, 0x6f63b4, 0xffffff},
    {"Light",                  0xf3f3f3, 0x1a1a1a, 0xffffff, 0x1a1a1a, 0xe6e6e6, 0x1a1a1a, 0x2f6fc8, 0xffffff},
    {"Luna",                   0xece9d8, 0x000000, 0xffffff, 0x000000, 0xf4f3ee, 0x000000, 0x316ac5, 0xffffff},
    {"Metropolis UI Black",    0x1a1a1a, 0xf0f0f0, 0x0d0d0d, 0xf5f5f5, 0x2b2b2b, 0xf0f0f0, 0x1474a6, 0xffffff},
    {"Metropolis UI Blue",     0x1b3f66, 0xf2f6fa, 0x153352, 0xf5f8fb, 0x23507f, 0xf2f6fa, 0x1f6fcc, 0xffffff},
    {"Metropolis UI Dark",     0x2b2b2b, 0xeeeeee, 0x1f1f1f, 0xf2f2f2, 0x3a3a3a, 0xeeeeee, 0x3f72a6, 0xffffff},
    {"Metropolis UI Green",    0x1f3d2b, 0xeef7f1, 0x17301f, 0xf2faf4, 0x275039, 0xeef7f1, 0x008a00, 0xffffff},
    {"Obsidian",               0x22262b, 0xcfd6de, 0x181b1f, 0xd6dde5, 0x2e343a, 0xcfd6de, 0x506d8c, 0xffffff},
    {"Onyx Blue",              0x1e2329, 0xd4def0, 0x14181d, 0xdde6f5, 0x28303a, 0xd4def0, 0x2b6cc4, 0xffffff},
    {"Ruby Graphite",          0x36383c, 0xece6e6, 0x28292c, 0xf0eaea, 0x434549, 0xece6e6, 0xb3213a, 0xffffff},
    {"Sapphire Kamri",         0xe5eaf4, 0x18233b, 0xfbfcff, 0x18233b, 0xd2dbee, 0x18233b, 0x2750b8, 0xffffff},
    {"Silver",                 0xe1e3e6, 0x202326, 0xfafafa, 0x202326, 0xd0d3d7, 0x202326, 0x5f6d7c, 0xffffff},
    {"Sky",                    0xdcecf8, 0x12324d, 0xffffff, 0x12324d, 0xc6e0f4, 0x12324d, 0x2571ad, 0xffffff},
    {"Slate Classico",         0xdfe3e8, 0x1f2933, 0xf5f7f9, 0x1f2933, 0xcfd5dc, 0x1f2933, 0x5b7083, 0xffffff},
    {"Smokey Quartz Kamri",    0xe6e1dc, 0x2e2823, 0xfaf8f6, 0x2e2823, 0xd6cec6, 0x2e2823, 0x7d6a5a, 0xffffff},
    {"Tablet Dark",            0x202020, 0xf0f0f0, 0x161616, 0xf5f5f5, 0x333333, 0xf0f0f0, 0x0070c9, 0xffffff},
    {"Tablet Light",           0xf5f5f5, 0x1a1a1a, 0xffffff, 0x1a1a1a, 0xe4e4e4, 0x1a1a1a, 0x0070c9, 0xffffff},
    {"Turquoise Gray",         0x3a3f42, 0xe3eced, 0x2c3033, 0xe9f2f3, 0x474d51, 0xe3eced, 0x1a8277, 0xffffff},
    {"Windows10",              0xf0f0f0, 0x000000, 0xffffff, 0x000000, 0xe1e1e1, 0x000000, 0x0070c9, 0xffffff},
    {"Windows10 Blue",         0x1c3b66, 0xffffff, 0x132a4a, 0xffffff, 0x24497a, 0xffffff, 0x2a72b0, 0xffffff},
    {"Windows10 Dark",         0x2b2b2b, 0xffffff, 0x1e1e1e, 0xffffff, 0x3c3c3c, 0xffffff, 0x0070c9, 0xffffff},
    {"Windows10 Green",        0x1e4a33, 0xffffff, 0x153826, 0xffffff, 0x285d41, 0xffffff, 0x1f7a48, 0xffffff},
    {"Windows10 Purple",       0x3b2350, 0xffffff, 0x2c1a3d, 0xffffff, 0x4a2d64, 0xffffff, 0x8548b8, 0xffffff},
    {"Windows10 SlateGray",    0x3c4550, 0xffffff, 0x2e353d, 0xffffff, 0x4a5562, 0xffffff, 0x5c6b7a, 0xffffff},
};

// Moves each channel in a straight line: share 0 gives from, 1 gives to, and 0.5 between 255 and
// 26 gives about 140. The share must stay within 0 and 1 to keep the channels in range. Alpha is
// not carried over; the result is opaque.
QColor mixed(const QColor &from, const QColor &to, qreal share)
{
    return QColor::fromRgbF(from.redF() + (to.redF() - from.redF()) * share,
                            from.greenF() + (to.greenF() - from.greenF()) * share,
                            from.blueF() + (to.blueF() - from.blueF()) * share);
}

QPalette paletteOf(const LookColours &look)
{
    const QColor window(look.window), windowText(look.windowText), base(look.base), text(look.text),
        button(look.button), buttonText(look.buttonText), highlight(look.highlight),
        highlightedText(look.highlightedText);
    // Lightness is the mean of the largest and smallest channel, from 0 to 255. Base 0x14203a has
    // 58 and 20, so 39, and counts as dark; a white base has 255 and does not.
    const bool dark = base.lightness() < 128;

    // Derives the bevel shades (light, midlight, mid, dark, shadow) from the button colour.
    QPalette palette(button, window);
    palette.setColor(QPalette::WindowText, windowText);
    palette.setColor(QPalette::Base, base);
    // Going towards the text colour makes alternate rows darker on a light base and lighter on a
    // dark one: 255 with text 26 becomes about 241, 30 with text 224 about 42.
    palette.setColor(QPalette::AlternateBase, mixed(base, text, 0.06));
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::ButtonText, buttonText);
    palette.setColor(QPalette::Highlight, highlight);
    palette.setColor(QPalette::HighlightedText, highlightedText);
    palette.setColor(QPalette::ToolTipBase, base);
    palette.setColor(QPalette::ToolTipText, text);
    palette.setColor(QPalette::PlaceholderText, mixed(text, base, 0.5));
    palette.setColor(QPalette::BrightText, dark ? QColor(0xff8080) : QColor(0xc00000));
    // On a dark base the highlight is lightened to stand out as text: 63, 110, 168 becomes about
    // 149, 175, 207. The visited colour starts from this result, so it follows either case.
    const QColor link = dark ? mixed(highlight, Qt::white, 0.45) : highlight;
    palette.setColor(QPalette::Link, link);
    palette.setColor(QPalette::LinkVisited, mixed(link, text, 0.3));

    // setColor without a group writes all groups, so these disabled shades must come after the
    // general colours or they would be overwritten. Each text colour fades towards the background
    // it is drawn on: window, base or button.
    palette.setColor(QPalette::Disabled, QPalette::WindowText, mixed(windowText, window, 0.55));
    palette.setColor(QPalette::Disabled, QPalette::Text, mixed(text, base, 0.55));
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, mixed(buttonText, button, 0.55));
    palette.setColor(QPalette::Disabled, QPalette::Highlight, mixed(highlight, window, 0.5));
    palette.setColor(QPalette::Disabled, QPalette::HighlightedText, mixed(highlightedText, window, 0.3));
    return palette;
}

// The style the application had before any look was chosen.
const QString &nativeStyleName()
{
    // Read on the first call only, so it still names the native style while Fusion is running.
    static const QString name = QApplication::style()->name();
    return name;
}

void useStyle(const QString &name)
{
    // Style names are compared without case, as Qt's style factory treats them. Going from one
    // built-in look to another finds Fusion in place and changes only the palette, which spares
    // replacing the style and polishing every widget again.
    if (QApplication::style()->name().compare(name, Qt::CaseInsensitive) != 0)
        QApplication::setStyle(name);
}

} // namespace

LookManager::LookManager()
    : m_active(NativeLook)
{
    // Called only to fix the remembered name while the native style is still in place. Left to the
    // first return to the native look, it would read Fusion. The QApplication must exist by now.
    nativeStyleName();
}

LookManager::~LookManager()
{
    // The native branch of setActive does no table lookup, so AppError cannot come out of the
    // destructor from there. The application is still changed here, so the manager has to go
    // before the QApplication.
    if (!isNativeActive())
        setActive(NativeLook);
}

QStringList LookManager::names() const
{
    QStringList names{NativeLook};
    for (const LookColours &look : builtInLooks)
        names << QLatin1String(look.name);
    return names;
}

QPalette LookManager::palette(const QString &name) const
{
    // Case counts: "Light" is found, "light" is not. The native name has no row and therefore
    // throws too.
    const auto look = std::find_if(std::begin(builtInLooks), std::end(builtInLooks),
                                   [&](const LookColours &l) { return name == QLatin1String(l.name); });
    if (look == std::end(builtInLooks))
        throw AppError(QStringLiteral("Style '%1' not found").arg(name));
    return paletteOf(*look);
}

void LookManager::setActive(const QString &name)
{
    if (name == NativeLook) {
        useStyle(nativeStyleName());
        // An empty palette gives the application back its style's and platform's own.
        QApplication::setPalette(QPalette());
    } else {
        // Built before anything is set: if the name is unknown this throws, and style, palette and
        // m_active are still as they were.
        const QPalette lookPalette = palette(name);
        useStyle(QStringLiteral("Fusion"));
        QApplication::setPalette(lookPalette);
    }
    m_active = name;
}
