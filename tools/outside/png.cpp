/*
 * Writes an Image to a PNG file and reads one back through WIC. Each direction runs as a chain of
 * COM calls that stops at the first failure, with the interfaces obtained so far kept in one
 * struct. The public functions hold COM open around that chain and close the struct on success and
 * failure alike. Pixels are packed to three bytes for writing and widened to four on reading.
 */
#include "tools/outside/png.h"

#include <wincodec.h>

#include <vector>

#include "tools/outside/paths.h"

namespace
{
const UINT kBytesPerPixel = 3;  // blue, green, red
const uint32_t kColourMask = 0x00FFFFFF;

// Takes the pointer by reference and nulls it, so an interface that was never obtained is skipped
// and a second Close does nothing.
template <class Interface>
void Release(Interface*& object)
{
    if (object != nullptr)
        object->Release();
    object = nullptr;
}

// The interfaces of one encoding, released together whatever step failed.
struct Encoding
{
    IWICImagingFactory* factory = nullptr;
    IWICStream* stream = nullptr;
    IWICBitmapEncoder* encoder = nullptr;
    IWICBitmapFrameEncode* frame = nullptr;
    IPropertyBag2* frameOptions = nullptr;

    // Releases in the reverse order of creation, the factory last.
    void Close()
    {
        Release(frameOptions);
        Release(frame);
        Release(encoder);
        Release(stream);
        Release(factory);
    }
};

// The interfaces of one reading, released together whatever step failed.
struct Decoding
{
    IWICImagingFactory* factory = nullptr;
    IWICBitmapDecoder* decoder = nullptr;
    IWICBitmapFrameDecode* frame = nullptr;
    IWICBitmapSource* converted = nullptr;

    void Close()
    {
        Release(converted);
        Release(frame);
        Release(decoder);
        Release(factory);
    }
};

// COM for the calling thread while the object lives.
class ComUse
{
public:
    ComUse() : m_result(CoInitializeEx(nullptr, COINIT_MULTITHREADED)) {}
    ~ComUse()
    {
        // Every successful CoInitializeEx needs its own CoUninitialize, including one that found
        // COM already initialised on the thread. A failed one, RPC_E_CHANGED_MODE among them, must
        // not be balanced.
        if (SUCCEEDED(m_result))
            CoUninitialize();
    }
    // A thread already in another apartment can use COM as well.
    bool Usable() const { return SUCCEEDED(m_result) || m_result == RPC_E_CHANGED_MODE; }

private:
    // Copying is barred because a second object would call CoUninitialize again for a single
    // initialisation.
    ComUse(const ComUse&);
    ComUse& operator=(const ComUse&);

    HRESULT m_result;
};

// Packs the rows with no padding between them, so the stride is exactly three times the width. The
// pixel 0x00112233 becomes the bytes 0x33, 0x22, 0x11.
std::vector<BYTE> BgrRows(const Image& image)
{
    std::vector<BYTE> rows;
    rows.reserve((size_t)image.width * image.height * kBytesPerPixel);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
        {
            uint32_t pixel = image.At(x, y);
            rows.push_back((BYTE)pixel);
            rows.push_back((BYTE)(pixel >> 8));
            rows.push_back((BYTE)(pixel >> 16));
        }
    return rows;
}

// The frame as 32-bit blue, green, red and an unused byte: an Image's 0x00RRGGBB in memory.
int ReadFrame(Decoding* decoding, const std::wstring& path, Image* image)
{
    UINT width = 0;
    UINT height = 0;
    // The order matters: each call uses the interface obtained by the one before, and || stops at
    // the first failure, so no null pointer is reached.
    if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                IID_IWICImagingFactory, (void**)&decoding->factory)) ||
        FAILED(decoding->factory->CreateDecoderFromFilename(
            path.c_str(), nullptr, GENERIC_READ, WICDecodeMetadataCacheOnDemand, &decoding->decoder)) ||
        FAILED(decoding->decoder->GetFrame(0, &decoding->frame)) ||
        FAILED(WICConvertBitmapSource(GUID_WICPixelFormat32bppBGR, decoding->frame, &decoding->converted)) ||
        FAILED(decoding->converted->GetSize(&width, &height)))
        return 0;
    image->width = (int)width;
    image->height = (int)height;
    // The buffer must have its full size before CopyPixels writes into it. A failure after this
    // point leaves the Image sized but not filled, which is why ReadPng replaces it.
    image->pixels.resize((size_t)width * height);
    if (FAILED(decoding->converted->CopyPixels(nullptr, width * sizeof(uint32_t),
                                               (UINT)(image->pixels.size() * sizeof(uint32_t)),
                                               (BYTE*)image->pixels.data())))
        return 0;
    // The fourth byte of this format is undefined; clearing it makes the result comparable with a
    // captured Image.
    for (uint32_t& pixel : image->pixels)
        pixel &= kColourMask;
    return 1;
}

// WIC expects this sequence: the stream is opened before the encoder is initialised on it, and the
// frame is initialised before WriteFrame sets its size and format. && ends the chain at the first
// failure.
int OpenFrame(Encoding* encoding, const std::wstring& path)
{
    return SUCCEEDED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                      IID_IWICImagingFactory, (void**)&encoding->factory)) &&
           SUCCEEDED(encoding->factory->CreateStream(&encoding->stream)) &&
           SUCCEEDED(encoding->stream->InitializeFromFilename(path.c_str(), GENERIC_WRITE)) &&
           SUCCEEDED(
               encoding->factory->CreateEncoder(GUID_ContainerFormatPng, nullptr, &encoding->encoder)) &&
           SUCCEEDED(encoding->encoder->Initialize(encoding->stream, WICBitmapEncoderNoCache)) &&
           SUCCEEDED(encoding->encoder->CreateNewFrame(&encoding->frame, &encoding->frameOptions)) &&
           SUCCEEDED(encoding->frame->Initialize(encoding->frameOptions));
}

// The encoder may answer with another pixel format than the one asked for: the rows are
// written only in the one they are made in.
int WriteFrame(Encoding* encoding, const Image& image)
{
    // SetPixelFormat both reads and overwrites this variable, so comparing it afterwards shows
    // which format the encoder really chose.
    WICPixelFormatGUID format = GUID_WICPixelFormat24bppBGR;
    if (FAILED(encoding->frame->SetSize((UINT)image.width, (UINT)image.height)) ||
        FAILED(encoding->frame->SetPixelFormat(&format)) || !IsEqualGUID(format, GUID_WICPixelFormat24bppBGR))
        return 0;
    std::vector<BYTE> rows = BgrRows(image);
    // The frame has to be committed before the encoder, and the file is complete only after the
    // encoder's commit. Success therefore requires all three calls.
    return SUCCEEDED(encoding->frame->WritePixels((UINT)image.height, (UINT)image.width * kBytesPerPixel,
                                                  (UINT)rows.size(), rows.data())) &&
           SUCCEEDED(encoding->frame->Commit()) && SUCCEEDED(encoding->encoder->Commit());
}
}  // namespace

int WritePng(const std::string& path, const Image& image)
{
    if (image.width <= 0 || image.height <= 0)
        return 0;
    ComUse com;
    if (!com.Usable())
        return 0;
    Encoding encoding;
    int written = OpenFrame(&encoding, WidePath(path)) && WriteFrame(&encoding, image);
    // Must run before `com` is destroyed: interfaces may not be released once COM has been
    // uninitialised on the thread.
    encoding.Close();
    return written;
}

Image ReadPng(const std::string& path)
{
    ComUse com;
    Image image;
    if (!com.Usable())
        return image;
    Decoding decoding;
    // Drops whatever a failed read left behind, so the caller gets either the whole picture or an
    // empty one.
    if (!ReadFrame(&decoding, WidePath(path), &image))
        image = Image();
    decoding.Close();
    return image;
}
