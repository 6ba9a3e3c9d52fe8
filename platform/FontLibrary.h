#pragma once
// FreeType and fontconfig, opened the first time a text is drawn instead of at launch: a game may
// reach its menu without system-font text, and mapping the two (with the decoders FreeType pulls
// in) costs start-up time and memory. The entry points keep the libraries' own names and types.
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

namespace platform {

struct FontLibrary {
    // FreeType draws.
    decltype(&::FT_Init_FreeType) init_freetype;
    decltype(&::FT_Done_FreeType) done_freetype;
    decltype(&::FT_New_Face) new_face;
    decltype(&::FT_Done_Face) done_face;
    decltype(&::FT_Select_Charmap) select_charmap;
    decltype(&::FT_Set_Char_Size) set_char_size;
    decltype(&::FT_Get_Char_Index) get_char_index;
    decltype(&::FT_Load_Glyph) load_glyph;
    decltype(&::FT_Load_Char) load_char;
    decltype(&::FT_Get_Kerning) get_kerning;
    // fontconfig finds system fonts by name.
    decltype(&::FcInit) fc_init;
    decltype(&::FcPatternCreate) fc_pattern_create;
    decltype(&::FcPatternDestroy) fc_pattern_destroy;
    decltype(&::FcPatternAddString) fc_pattern_add_string;
    decltype(&::FcPatternGetString) fc_pattern_get_string;
    decltype(&::FcPatternGetInteger) fc_pattern_get_integer;
    decltype(&::FcConfigSubstitute) fc_config_substitute;
    decltype(&::FcDefaultSubstitute) fc_default_substitute;
    decltype(&::FcFontMatch) fc_font_match;

    // Loaded on the first call from any thread and kept to the end; null, with one log line, when
    // either library cannot be loaded.
    static const FontLibrary* get();
    // The libraries of those names, opened and kept open: for showing what a missing one does.
    // Null, with one log line, when either cannot be loaded.
    static const FontLibrary* open(const char* freetypeName, const char* fontconfigName);
};

}  // namespace platform
