#include "picture.h"

#include <objbase.h>
// The imaging component's class and format ids, defined here rather than
// imported: the exe links no more DLLs than every Windows has.
#include <initguid.h>
#include <wincodec.h>

#include "com.h"
#include "gdi.h"
#include "windows_api.h"

namespace qs::win32 {

namespace {

// Releases a COM interface when it goes out of scope.
template <class T>
struct Com {
    T* p = nullptr;
    ~Com() {
        if (p) p->Release();
    }
    T** operator&() { return &p; }
    T* operator->() const { return p; }
};

HBITMAP NewDib(int width, int height, void** bits) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down, as WIC hands out the rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, bits, nullptr, 0);
}

}  // namespace

HBITMAP LoadPngPicture(HINSTANCE instance, int id) {
    HRSRC found = FindResourceW(instance, MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(10) /* RT_RCDATA */);
    HGLOBAL loaded = found ? LoadResource(instance, found) : nullptr;
    auto* bytes = loaded ? static_cast<BYTE*>(LockResource(loaded)) : nullptr;
    if (!bytes) return nullptr;
    const DWORD size = SizeofResource(instance, found);
    if (!UseCom()) return nullptr;

    Com<IWICImagingFactory> factory;
    Com<IWICStream> stream;
    Com<IWICBitmapDecoder> decoder;
    Com<IWICBitmapFrameDecode> frame;
    Com<IWICFormatConverter> converter;
    if (FAILED(platform::win32::ComCreateInstance(CLSID_WICImagingFactory, CLSCTX_INPROC_SERVER,
                                                  IID_IWICImagingFactory, reinterpret_cast<void**>(&factory))) ||
        FAILED(factory->CreateStream(&stream)) || FAILED(stream->InitializeFromMemory(bytes, size)) ||
        FAILED(factory->CreateDecoderFromStream(stream.p, nullptr, WICDecodeMetadataCacheOnDemand, &decoder)) ||
        FAILED(decoder->GetFrame(0, &frame)) || FAILED(factory->CreateFormatConverter(&converter)) ||
        FAILED(converter->Initialize(frame.p, GUID_WICPixelFormat32bppBGR, WICBitmapDitherTypeNone, nullptr, 0.0,
                                     WICBitmapPaletteTypeCustom)))
        return nullptr;
    UINT width = 0, height = 0;
    if (FAILED(converter->GetSize(&width, &height)) || width == 0 || height == 0) return nullptr;
    void* bits = nullptr;
    Bitmap picture(NewDib(static_cast<int>(width), static_cast<int>(height), &bits));
    if (!picture) return nullptr;
    const UINT stride = width * 4;
    if (FAILED(converter->CopyPixels(nullptr, stride, stride * height, static_cast<BYTE*>(bits)))) return nullptr;
    return picture.Release();
}

HBITMAP ScaledPicture(HBITMAP picture, int width, int height) {
    BITMAP source{};
    if (!picture || !GetObjectW(picture, sizeof source, &source) || width <= 0 || height <= 0) return nullptr;
    void* bits = nullptr;
    HBITMAP scaled = NewDib(width, height, &bits);
    if (!scaled) return nullptr;
    const MemoryDc from(nullptr), to(nullptr);
    {
        const Selected fromPicture(from.get(), picture), toScaled(to.get(), scaled);
        // Each target pixel the average of the source pixels under it.
        SetStretchBltMode(to.get(), HALFTONE);
        SetBrushOrgEx(to.get(), 0, 0, nullptr);
        StretchBlt(to.get(), 0, 0, width, height, from.get(), 0, 0, source.bmWidth, source.bmHeight, SRCCOPY);
    }
    return scaled;
}

}  // namespace qs::win32
