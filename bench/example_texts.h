// The texts Zavrik's paint draws for the example table (examples/datos.dbf: ten records of
// nine fields, at 96 dots per inch), in its order, where it draws them: every one of them
// reaches a default window (952 x 722) and a maximised one alike. For the bare programs that
// make only these text calls.
#pragma once

#include <string.h>
#include <windows.h>

struct PlacedText
{
    int x;
    int y;
    const char* text;
};

// Draws the texts with the calls Zavrik's paint makes for each: its width, then the text on a
// box of the background colour from below the rows that the line above reaches (the font is
// taller than the 15-pixel pitch) to the text's foot.
template <size_t count>
void DrawPlacedTexts(HDC dc, const PlacedText (&texts)[count])
{
    const int linePitch = 15;
    TEXTMETRICA metrics = {};
    GetTextMetricsA(dc, &metrics);
    int boxTop = metrics.tmHeight > linePitch ? metrics.tmHeight - linePitch : 0;
    for (const PlacedText& placed : texts)
    {
        int length = (int)strlen(placed.text);
        SIZE extent = {0, 0};
        GetTextExtentPoint32A(dc, placed.text, length, &extent);
        RECT box = {placed.x, placed.y + boxTop, placed.x + extent.cx, placed.y + metrics.tmHeight};
        ExtTextOutA(dc, placed.x, placed.y, ETO_OPAQUE, &box, placed.text, (UINT)length, NULL);
    }
}

const PlacedText kExampleTexts[] = {
    {15, 15, "Ultima Modificacion = 15/3/2024"},
    {15, 30, "Numero de Registros = 10"},
    {15, 45, "Tamano de registro = 58 bytes"},
    {15, 60, "Base De Datos : tienda.dbc"},
    {15, 90, "CODIGO"},
    {115, 90, "PRODUCTO"},
    {215, 90, "PRECIO"},
    {315, 90, "PESO_KG"},
    {415, 90, "ALTA"},
    {515, 90, "OFERTA"},
    {615, 90, "EXISTENCIA"},
    {715, 90, "IVA"},
    {815, 90, "NOTAS"},
    {15, 105, "(Caracter)"},
    {115, 105, "(Caracter)"},
    {215, 105, "(Numerico)"},
    {315, 105, "(Flotante)"},
    {415, 105, "(Fecha)"},
    {515, 105, "(Logico)"},
    {615, 105, "(Entero)"},
    {715, 105, "(Doble)"},
    {815, 105, "(Memo)"},
    {15, 135, "A-0001"},
    {115, 135, "Aceite oliva"},
    {215, 135, "   8.95"},
    {315, 135, "  1.000"},
    {415, 135, "10/01/2023"},
    {515, 135, "T"},
    {615, 135, "48"},
    {715, 135, "0.100000"},
    {815, 135, "Memo"},
    {15, 150, "A-0002"},
    {115, 150,
     "Azafr\xE1"
     "n     "},
    {215, 150, "   6.50"},
    {315, 150, "  0.002"},
    {415, 150, "12/01/2023"},
    {515, 150, "F"},
    {615, 150, "15"},
    {715, 150, "0.100000"},
    {815, 150, "Memo"},
    {15, 165, "C-0010"},
    {115, 165,
     "Caf\xE9"
     " molido "},
    {215, 165, "   4.25"},
    {315, 165, "  0.250"},
    {415, 165, "03/02/2023"},
    {515, 165, "T"},
    {615, 165, "60"},
    {715, 165, "0.100000"},
    {815, 165, "Memo"},
    {15, 180, "E-0003"},
    {115, 180,
     "Esp\xE1"
     "rragos  "},
    {215, 180, "   3.10"},
    {315, 180, "  0.330"},
    {415, 180, "15/03/2023"},
    {515, 180, "F"},
    {615, 180, "32"},
    {715, 180, "0.100000"},
    {815, 180, "Memo"},
    {15, 195, "J-0007"},
    {115, 195,
     "Jam\xF3"
     "n       "},
    {215, 195, "  89.00"},
    {315, 195, "  7.500"},
    {415, 195, "20/11/2023"},
    {515, 195, "F"},
    {615, 195, "4"},
    {715, 195, "0.100000"},
    {815, 195, "Memo"},
    {15, 210, "M-0004"},
    {115, 210, "Membrillo   "},
    {215, 210, "   2.80"},
    {315, 210, "  0.400"},
    {415, 210, "18/09/2023"},
    {515, 210, "T"},
    {615, 210, "25"},
    {715, 210, "0.100000"},
    {815, 210, "Memo"},
    {15, 225, "P-0021"},
    {115, 225,
     "Pi\xF1"
     "ones     "},
    {215, 225, "   5.75"},
    {315, 225, "  0.100"},
    {415, 225, "05/10/2023"},
    {515, 225, "F"},
    {615, 225, "18"},
    {715, 225, "0.100000"},
    {815, 225, "Memo"},
    {15, 240, "Q-0002"},
    {115, 240, "Queso curado"},
    {215, 240, "  14.20"},
    {315, 240, "  1.000"},
    {415, 240, "01/07/2023"},
    {515, 240, "F"},
    {615, 240, "9"},
    {715, 240, "0.100000"},
    {815, 240, "Memo"},
    {15, 255, "T-0005"},
    {115, 255,
     "Turr\xF3"
     "n duro "},
    {215, 255, "   7.40"},
    {315, 255, "  0.300"},
    {415, 255, "01/12/2023"},
    {515, 255, "T"},
    {615, 255, "40"},
    {715, 255, "0.100000"},
    {815, 255, "Memo"},
    {15, 270, "V-0012"},
    {115, 270, "Vino tinto  "},
    {215, 270, "   6.90"},
    {315, 270, "  0.750"},
    {415, 270, "25/04/2023"},
    {515, 270, "F"},
    {615, 270, "36"},
    {715, 270, "0.210000"},
    {815, 270, "Memo"},
};
