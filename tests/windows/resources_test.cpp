// The resources of the built program, read from zavrik.exe loaded as a data file.
#include <windows.h>

#include <set>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "res/resource.h"

namespace
{
// The sublanguage sits above the ten bits of the language: 3 << 10 | 0x0A = 0x0C0A.
const WORD kSpanishSpain = MAKELANGID(LANG_SPANISH, SUBLANG_SPANISH_MODERN);

class Resources : public testing::Test
{
protected:
    void SetUp() override
    {
        // Mapped as data, the program is not started and none of its code runs; the handle serves
        // for finding and reading resources.
        module =
            LoadLibraryExA(ZAVRIK_EXE, nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
        ASSERT_NE(nullptr, module) << ZAVRIK_EXE;
    }
    // Also runs when the load in SetUp has failed, with `module` still null.
    void TearDown() override
    {
        if (module != nullptr)
            FreeLibrary(module);
    }

    // The pointer leads into the mapped module: it is not to be freed and ends with FreeLibrary in
    // TearDown. When the resource is not found the result is null and `size` is left as it was.
    const BYTE* Data(LPCSTR type, int id, DWORD* size = nullptr) const
    {
        HRSRC found = FindResourceExA(module, type, MAKEINTRESOURCEA(id), kSpanishSpain);
        if (found == nullptr)
            return nullptr;
        if (size != nullptr)
            *size = SizeofResource(module, found);
        return (const BYTE*)LockResource(LoadResource(module, found));
    }

    HMODULE module = nullptr;
};

// Reads the template's 16-bit units in order: numbers, ordinals and NUL-terminated texts.
class TemplateReader
{
public:
    // No length is kept, so the caller must stop where the template ends. The data must be aligned
    // for 16-bit reads.
    explicit TemplateReader(const BYTE* data) : m_at((const WORD*)data) {}
    WORD Word() { return *m_at++; }
    DWORD Dword()
    {
        // The low half comes first, and is read in a statement of its own because the order of two
        // calls within one expression is not fixed. The words 0x0001, 0xFFFF give 0xFFFF0001.
        DWORD low = Word();
        return low | ((DWORD)Word() << 16);
    }
    short Short() { return (short)Word(); }
    // A text, or "#n" for an ordinal.
    std::string Item()
    {
        // 0xFFFF announces an ordinal in the next word: 0xFFFF, 0x006B reads as "#107". A single
        // zero word is an absent item and gives an empty text.
        if (*m_at == 0xFFFF)
        {
            ++m_at;
            return "#" + std::to_string(Word());
        }
        std::wstring wide;
        while (*m_at != 0)
            wide += (wchar_t)*m_at++;
        ++m_at;
        // WideCharToMultiByte refuses a length of 0, so an empty text returns before it.
        if (wide.empty())
            return std::string();
        char ansi[512] = "";
        // With an explicit length no NUL is written. The zeroed buffer and the byte held back from
        // its size provide one.
        WideCharToMultiByte(1252, 0, wide.c_str(), (int)wide.size(), ansi, sizeof ansi - 1, nullptr, nullptr);
        return ansi;
    }
    // Works on the address, which is always even, so at most one word is skipped: an address
    // ending in 6 goes on to 8.
    void AlignToDword()
    {
        if (((ULONG_PTR)m_at & 3) != 0)
            ++m_at;
    }

private:
    const WORD* m_at;
};

// One control of the dialog, used both for what is expected and for what the template holds, so
// that the two compare field by field.
struct Control
{
    std::string windowClass;
    // -1 for the controls with no id of their own, which the template stores as 0xFFFF.
    int id;
    short x, y, cx, cy;
    DWORD style;
    DWORD extendedStyle;
    std::string text;
};

// Brings the ways a template can name a class to one: the ordinals of the system's button and
// static classes become names, and a name in letters is put in lower case, as class names ignore
// case.
std::string ClassName(std::string name)
{
    if (name == "#128")
        return "button";
    if (name == "#130")
        return "static";
    for (char& c : name)
        c = (char)tolower((unsigned char)c);
    return name;
}

// By position, since a pop-up on the bar has no command id to ask by. The text stays empty when
// there is no such item.
std::string MenuText(HMENU menu, int position)
{
    char text[64] = "";
    GetMenuStringA(menu, position, text, sizeof text, MF_BYPOSITION);
    return text;
}

// The last argument carries the caller's container through the enumeration. Returning TRUE keeps
// it going; FALSE would end it at the first entry.
BOOL CALLBACK CollectType(HMODULE, LPSTR type, LONG_PTR types)
{
    ((std::set<ULONG_PTR>*)types)->insert((ULONG_PTR)type);
    return TRUE;
}

// An integer id is the pointer's value itself, so it can still be used after the enumeration has
// ended.
BOOL CALLBACK CollectName(HMODULE, LPCSTR, LPSTR name, LONG_PTR names)
{
    ((std::vector<ULONG_PTR>*)names)->push_back((ULONG_PTR)name);
    return TRUE;
}

BOOL CALLBACK CollectLanguage(HMODULE, LPCSTR, LPCSTR, WORD language, LONG_PTR languages)
{
    ((std::set<WORD>*)languages)->insert(language);
    return TRUE;
}
}  // namespace

TEST_F(Resources, Strings)
{
    char text[100] = "";
    // LoadString answers with the length without the NUL.
    EXPECT_EQ(6, LoadStringA(module, RES_STRING_TITLE, text, sizeof text));
    EXPECT_STREQ("Zavrik", text);
    EXPECT_EQ(6, LoadStringA(module, RES_STRING_CLASS, text, sizeof text));
    EXPECT_STREQ("ZAVRIK", text);
}

TEST_F(Resources, MenuBarWithItsTwoPopUps)
{
    HMENU menu = LoadMenuA(module, MAKEINTRESOURCEA(RES_MENU_MAIN));
    ASSERT_NE(nullptr, menu);
    ASSERT_EQ(2, GetMenuItemCount(menu));
    EXPECT_EQ("&Archivo", MenuText(menu, 0));
    EXPECT_EQ("Ay&uda", MenuText(menu, 1));
    HMENU file = GetSubMenu(menu, 0);
    HMENU help = GetSubMenu(menu, 1);
    ASSERT_EQ(1, GetMenuItemCount(file));
    ASSERT_EQ(1, GetMenuItemCount(help));
    EXPECT_EQ("&Salir", MenuText(file, 0));
    EXPECT_EQ((UINT)CMD_EXIT, GetMenuItemID(file, 0));
    EXPECT_EQ("&Acerca de ...", MenuText(help, 0));
    EXPECT_EQ((UINT)CMD_ABOUT, GetMenuItemID(help, 0));
    // Destroys the two pop-ups along with the bar.
    DestroyMenu(menu);
}

TEST_F(Resources, AltQuestionMarkAndAltSlashOpenTheAboutBox)
{
    HACCEL table = LoadAcceleratorsA(module, MAKEINTRESOURCEA(RES_ACCEL_MAIN));
    ASSERT_NE(nullptr, table);
    ACCEL entries[4];
    ASSERT_EQ(2, CopyAcceleratorTableA(table, entries, 4));
    EXPECT_EQ('?', entries[0].key);
    EXPECT_EQ('/', entries[1].key);
    for (const ACCEL& entry : entries)
    {
        // The array has room for four so that a surplus entry would be counted above; only the
        // first two are filled.
        if (&entry - entries >= 2)
            break;
        // Bit 0x80 marks the last entry of the table and is masked off. FALT alone, without
        // FVIRTKEY, means that `key` is a character and not a virtual key.
        EXPECT_EQ(FALT, entry.fVirt & ~0x80) << "a character entry with Alt only";
        EXPECT_EQ(CMD_ABOUT, entry.cmd);
    }
    DestroyAcceleratorTable(table);
}

TEST_F(Resources, AboutBoxTemplate)
{
    const BYTE* data = Data(RT_DIALOG, RES_DIALOG_ABOUT);
    ASSERT_NE(nullptr, data);
    TemplateReader reader(data);
    DWORD style = reader.Dword();
    // An extended template begins with the words 1 and 0xFFFF, and its fields come in another
    // order, which this reader does not follow.
    ASSERT_NE(0xFFFF0001u, style) << "an extended template";
    EXPECT_EQ((DWORD)(DS_MODALFRAME | DS_SETFONT | WS_CAPTION | WS_SYSMENU), style);
    EXPECT_EQ(0u, reader.Dword());
    WORD controls = reader.Word();
    // The values of a braced list are evaluated from left to right, so the four reads follow the
    // template's order: x, y, width, height.
    short box[4] = {reader.Short(), reader.Short(), reader.Short(), reader.Short()};
    EXPECT_EQ(22, box[0]);
    EXPECT_EQ(17, box[1]);
    EXPECT_EQ(230, box[2]);
    EXPECT_EQ(75, box[3]);
    EXPECT_EQ("", reader.Item()) << "menu";
    EXPECT_EQ("", reader.Item()) << "class";
    EXPECT_EQ("Acerca de", reader.Item());
    // Size and typeface are in the template only because its style has DS_SETFONT.
    EXPECT_EQ(8, reader.Word());
    EXPECT_EQ("Sistema", reader.Item());

    const DWORD child = WS_CHILD | WS_VISIBLE;
    std::vector<Control> expected = {
        {"static", CTRL_ABOUT_ICON, 14, 9, 16, 16, child | SS_ICON, 0, "#107"},
        {"static", -1, 49, 10, 119, 8, child | SS_LEFT | SS_NOPREFIX | WS_GROUP, 0, "Zavrik, versi\xf3n 1.0"},
        {"static", -1, 49, 20, 119, 8, child | SS_LEFT | WS_GROUP, 0, "Visor de tablas xBase (DBF)"},
        {"button", IDOK, 195, 6, 30, 11, child | BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP, 0, "Aceptar"},
    };
    // Must hold before the loop, which reads as many controls as are expected.
    ASSERT_EQ(expected.size(), controls);
    for (const Control& want : expected)
    {
        SCOPED_TRACE(want.text);
        // Each control starts on a 32-bit boundary, while the texts before it can end on any word.
        reader.AlignToDword();
        Control got;
        got.style = reader.Dword();
        got.extendedStyle = reader.Dword();
        got.x = reader.Short();
        got.y = reader.Short();
        got.cx = reader.Short();
        got.cy = reader.Short();
        // Through short, so that 0xFFFF becomes -1 and not 65535.
        got.id = (short)reader.Word();
        got.windowClass = ClassName(reader.Item());
        got.text = reader.Item();
        // A count other than 0 would be followed by data that is not skipped here, and the next
        // control would be read from the wrong place.
        EXPECT_EQ(0, reader.Word()) << "creation data";
        EXPECT_EQ(want.windowClass, got.windowClass);
        EXPECT_EQ(want.id, got.id);
        EXPECT_EQ(want.x, got.x);
        EXPECT_EQ(want.y, got.y);
        EXPECT_EQ(want.cx, got.cx);
        EXPECT_EQ(want.cy, got.cy);
        EXPECT_EQ(want.style, got.style);
        EXPECT_EQ(want.extendedStyle, got.extendedStyle);
        EXPECT_EQ(want.text, got.text);
    }
}

TEST_F(Resources, TwoIconGroupsOfEightImages)
{
    // Width and bits per pixel of each image. The order in the group does not matter, but an image
    // present twice would show.
    const std::multiset<std::pair<int, int>> expected = {{32, 4}, {16, 4},  {48, 8},  {32, 8},
                                                         {16, 8}, {48, 32}, {32, 32}, {16, 32}};
    for (int group : {RES_ICON_LARGE, RES_ICON_SMALL})
    {
        SCOPED_TRACE(group);
        const BYTE* data = Data(RT_GROUP_ICON, group);
        ASSERT_NE(nullptr, data);
        const WORD* header = (const WORD*)data;
        ASSERT_EQ(1, header[1]) << "icon type";
        ASSERT_EQ(8, header[2]);
        std::multiset<std::pair<int, int>> images;
        for (int i = 0; i < header[2]; ++i)
        {
            // Six bytes of header, then 14 for each image: the third entry starts at 6 + 14 * 2 =
            // 34. Its last two bytes, at offset 12, are the id of the RT_ICON resource with the
            // picture.
            const BYTE* entry = data + 6 + 14 * i;
            WORD id = *(const WORD*)(entry + 12);
            const BITMAPINFOHEADER* image = (const BITMAPINFOHEADER*)Data(RT_ICON, id);
            ASSERT_NE(nullptr, image);
            EXPECT_EQ(entry[0], image->biWidth);
            // An icon's bitmap counts the colour rows and the mask rows together, so an image 32
            // wide gives a height of 64.
            EXPECT_EQ(2 * image->biWidth, image->biHeight);
            images.insert({(int)image->biWidth, (int)image->biBitCount});
        }
        EXPECT_EQ(expected, images);
    }
}

// Every resource is Spanish (Spain), and there is nothing else: no version, no manifest.
TEST_F(Resources, OnlyTheseKindsAllInSpanish)
{
    std::set<ULONG_PTR> types;
    EnumResourceTypesA(module, CollectType, (LONG_PTR)&types);
    const std::set<ULONG_PTR> expected = {(ULONG_PTR)RT_ICON,   (ULONG_PTR)RT_GROUP_ICON,
                                          (ULONG_PTR)RT_MENU,   (ULONG_PTR)RT_DIALOG,
                                          (ULONG_PTR)RT_STRING, (ULONG_PTR)RT_ACCELERATOR};
    EXPECT_EQ(expected, types);
    for (ULONG_PTR type : types)
    {
        std::vector<ULONG_PTR> names;
        EnumResourceNamesA(module, (LPCSTR)type, CollectName, (LONG_PTR)&names);
        for (ULONG_PTR name : names)
        {
            // A new set for each resource: a second language of the same one would show as a
            // second member.
            std::set<WORD> languages;
            EnumResourceLanguagesA(module, (LPCSTR)type, (LPCSTR)name, CollectLanguage, (LONG_PTR)&languages);
            EXPECT_EQ(std::set<WORD>{kSpanishSpain}, languages) << "type " << type << ", name " << name;
        }
    }
}
