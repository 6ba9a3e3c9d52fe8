/*
 * Loads FreeType and fontconfig with dlopen and fills one table with their entry points, which get
 * builds once for the whole process. open does the work: it opens FreeType, then fontconfig, binds
 * every entry point, calls FcInit and returns a table that is never freed. On any failure it
 * closes what it opened and returns null.
 */
#include "FontLibrary.h"

#include "DynamicSymbol.h"
#include "Log.h"

#include <dlfcn.h>

#include <memory>
#include <mutex>

namespace platform {
namespace {

// Each library name ends in its major version, so headers of another major version would not match
// the libraries opened.
static_assert(FREETYPE_MAJOR == 2 && FC_MAJOR == 2, "the library names below carry the headers' major versions");
constexpr const char* kFreetypeName = "libfreetype.so.6";
constexpr const char* kFontconfigName = "libfontconfig.so.1";

bool bindFreetype(void* library, FontLibrary& api) {
    return bindSymbol(library, "FT_Init_FreeType", api.init_freetype) &&
           bindSymbol(library, "FT_Done_FreeType", api.done_freetype) &&
           bindSymbol(library, "FT_New_Face", api.new_face) && bindSymbol(library, "FT_Done_Face", api.done_face) &&
           bindSymbol(library, "FT_Select_Charmap", api.select_charmap) &&
           bindSymbol(library, "FT_Set_Char_Size", api.set_char_size) &&
           bindSymbol(library, "FT_Get_Char_Index", api.get_char_index) &&
           bindSymbol(library, "FT_Load_Glyph", api.load_glyph) && bindSymbol(library, "FT_Load_Char", api.load_char) &&
           bindSymbol(library, "FT_Get_Kerning", api.get_kerning);
}

bool bindFontconfig(void* library, FontLibrary& api) {
    return bindSymbol(library, "FcInit", api.fc_init) &&
           bindSymbol(library, "FcPatternCreate", api.fc_pattern_create) &&
           bindSymbol(library, "FcPatternDestroy", api.fc_pattern_destroy) &&
           bindSymbol(library, "FcPatternAddString", api.fc_pattern_add_string) &&
           bindSymbol(library, "FcPatternGetString", api.fc_pattern_get_string) &&
           bindSymbol(library, "FcPatternGetInteger", api.fc_pattern_get_integer) &&
           bindSymbol(library, "FcConfigSubstitute", api.fc_config_substitute) &&
           bindSymbol(library, "FcDefaultSubstitute", api.fc_default_substitute) &&
           bindSymbol(library, "FcFontMatch", api.fc_font_match);
}

// fontconfig is closed before FreeType, the reverse of the order in which they were opened.
void closeOpened(void* freetype, void* fontconfig) {
    if (fontconfig) dlclose(fontconfig);
    if (freetype) dlclose(freetype);
}

}  // namespace

// Opened libraries stay open (fontconfig keeps its configuration to the end), so the table is never freed.
const FontLibrary* FontLibrary::open(const char* freetypeName, const char* fontconfigName) {
    void* freetype = dlopen(freetypeName, RTLD_NOW | RTLD_LOCAL);
    // fontconfig is tried only when FreeType opened, so dlerror and the log line name the one that
    // failed.
    void* fontconfig = freetype ? dlopen(fontconfigName, RTLD_NOW | RTLD_LOCAL) : nullptr;
    if (!fontconfig) {
        const char* why = dlerror();
        logLine(std::string("Text: ") + (freetype ? fontconfigName : freetypeName) + " cannot be loaded (" +
                (why ? why : "unknown error") + "); no text can be drawn");
        closeOpened(freetype, fontconfig);
        return nullptr;
    }
    // The table stays in a unique_ptr until every symbol is bound, so a failed bind frees it;
    // release hands it out to be kept only on success.
    auto api = std::make_unique<FontLibrary>();
    if (!bindFreetype(freetype, *api) || !bindFontconfig(fontconfig, *api)) {
        logLine("Text: the font libraries lack an entry point they need; no text can be drawn");
        closeOpened(freetype, fontconfig);
        return nullptr;
    }
    api->fc_init();
    return api.release();
}

const FontLibrary* FontLibrary::get() {
    static std::once_flag once;
    static const FontLibrary* api = nullptr;
    // call_once makes concurrent first callers wait for a single open. A null result is kept too,
    // so a failed load is not retried.
    std::call_once(once, [] { api = open(kFreetypeName, kFontconfigName); });
    return api;
}

}  // namespace platform
