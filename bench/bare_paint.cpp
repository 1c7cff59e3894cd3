// The bare program a paint of Zavrik's is compared with: a window of the same class style,
// background and one-line menu bar, whose paint makes the same TextOutA calls, with the same
// texts at the same positions and in the same colours, that Zavrik's paint makes for the example
// table (examples/datos.dbf, ten records of nine fields, at 96 dots per inch), and nothing else:
// no table is read. Every text of that table reaches a default window (952 x 722) and a
// maximised one alike, so one list serves both. What a paint of Zavrik costs beyond this is its
// own code. Not a test: started by zavrik_redraw_timer.exe, which times its paints.
#include <string.h>
#include <windows.h>

namespace
{
struct PlacedText
{
    int x;
    int y;
    const char* text;
};

// As Zavrik's paint draws them for the example table, in its order.
const PlacedText kTexts[] = {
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

const char kClassName[] = "ZavrikBarePaint";
const char kTitle[] = "Pintura desnuda";
const UINT kMenuFile = 1;
const UINT kMenuHelp = 2;

void OnPaint(HWND window)
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    SetBkMode(dc, TRANSPARENT);
    for (const PlacedText& placed : kTexts)
        TextOutA(dc, placed.x, placed.y, placed.text, (int)strlen(placed.text));
    EndPaint(window, &paint);
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
        case WM_PAINT:
            OnPaint(window);
            return 0;
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// Two items, as Zavrik's menu bar has: one line of it, so that the client area is the same.
HMENU MakeMenuBar()
{
    HMENU bar = CreateMenu();
    AppendMenuA(bar, MF_STRING, kMenuFile, "&Archivo");
    AppendMenuA(bar, MF_STRING, kMenuHelp, "Ay&uda");
    return bar;
}
}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand)
{
    WNDCLASSEXA windowClass = {};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorA(NULL, IDC_ARROW);
    windowClass.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
    windowClass.lpszClassName = kClassName;
    if (!RegisterClassExA(&windowClass))
        return 1;
    HWND window = CreateWindowExA(0, kClassName, kTitle, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, 0, CW_USEDEFAULT,
                                  0, NULL, MakeMenuBar(), instance, NULL);
    if (!window)
        return 1;
    ShowWindow(window, showCommand);
    UpdateWindow(window);
    MSG msg;
    while (GetMessageA(&msg, NULL, 0, 0) > 0)
    {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return 0;
}
