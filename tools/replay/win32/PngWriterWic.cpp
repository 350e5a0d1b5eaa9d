#include "replay/PngWriter.h"

#include "platform/graphics/Exceptions.h"

#include <windows.h>
#include <wincodec.h>
#include <wrl/client.h>

#include <cstring>
#include <new>

namespace vell::replay {

namespace {

using Microsoft::WRL::ComPtr;

// The encoder's output: the file's bytes, grown as it writes. The encoder
// owns no reference that outlives EncodePng, so the count only has to be
// right, not to free anything. It remembers running out of memory, since
// an encoder may pass E_OUTOFMEMORY on as a failure of its own (Wine's
// does).
class TByteStream final : public IStream {
public:
    explicit TByteStream(std::vector<std::uint8_t>& bytes) : FBytes(bytes) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override
    {
        if (id == IID_IUnknown || id == IID_ISequentialStream || id == IID_IStream) {
            *object = static_cast<IStream*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&FReferences)); }
    ULONG STDMETHODCALLTYPE Release() override { return static_cast<ULONG>(InterlockedDecrement(&FReferences)); }

    HRESULT STDMETHODCALLTYPE Read(void* /*into*/, ULONG /*count*/, ULONG* read) override
    {
        if (read)
            *read = 0;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Write(const void* data, ULONG count, ULONG* written) override
    {
        if (written)
            *written = 0;
        try {
            if (FAt + count > FBytes.size())
                FBytes.resize(FAt + count);
        } catch (const std::bad_alloc&) {
            FOutOfMemory = true;
            return E_OUTOFMEMORY;
        }
        std::memcpy(FBytes.data() + FAt, data, count);
        FAt += count;
        if (written)
            *written = count;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* at) override
    {
        std::int64_t from = 0;
        if (origin == STREAM_SEEK_CUR)
            from = static_cast<std::int64_t>(FAt);
        else if (origin == STREAM_SEEK_END)
            from = static_cast<std::int64_t>(FBytes.size());
        else if (origin != STREAM_SEEK_SET)
            return STG_E_INVALIDFUNCTION;
        const std::int64_t to = from + move.QuadPart;
        if (to < 0)
            return STG_E_INVALIDFUNCTION;
        FAt = static_cast<std::size_t>(to);
        if (at)
            at->QuadPart = FAt;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetSize(ULARGE_INTEGER size) override
    {
        try {
            FBytes.resize(static_cast<std::size_t>(size.QuadPart));
        } catch (const std::bad_alloc&) {
            FOutOfMemory = true;
            return E_OUTOFMEMORY;
        }
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Stat(STATSTG* stat, DWORD /*flags*/) override
    {
        *stat = {};
        stat->type = STGTY_STREAM;
        stat->cbSize.QuadPart = FBytes.size();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Commit(DWORD /*flags*/) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE CopyTo(IStream*, ULARGE_INTEGER, ULARGE_INTEGER*, ULARGE_INTEGER*) override
    {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Revert() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Clone(IStream** copy) override
    {
        *copy = nullptr;
        return E_NOTIMPL;
    }

    bool OutOfMemory() const noexcept { return FOutOfMemory; }

private:
    std::vector<std::uint8_t>& FBytes;
    std::size_t FAt = 0;
    LONG FReferences = 1;
    bool FOutOfMemory = false;
};

// COM on this thread for as long as the encoder lives. A thread that has
// it already, in another apartment model, keeps it.
class TComThread {
public:
    TComThread() : FResult(CoInitializeEx(nullptr, COINIT_MULTITHREADED | COINIT_DISABLE_OLE1DDE)) {}
    TComThread(const TComThread&) = delete;
    TComThread& operator=(const TComThread&) = delete;
    ~TComThread()
    {
        if (SUCCEEDED(FResult))
            CoUninitialize();
    }
    bool Usable() const noexcept { return SUCCEEDED(FResult) || FResult == RPC_E_CHANGED_MODE; }

private:
    HRESULT FResult;
};

void Check(HRESULT result)
{
    if (result == E_OUTOFMEMORY)
        throw std::bad_alloc();
    if (FAILED(result))
        throw EWriteError();
}

void Encode(const TPixelStore& store, IStream& stream)
{
    ComPtr<IWICImagingFactory> factory;
    Check(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&factory)));
    ComPtr<IWICBitmapEncoder> encoder;
    Check(factory->CreateEncoder(GUID_ContainerFormatPng, nullptr, &encoder));
    Check(encoder->Initialize(&stream, WICBitmapEncoderNoCache));
    ComPtr<IWICBitmapFrameEncode> frame;
    ComPtr<IPropertyBag2> options;
    Check(encoder->CreateNewFrame(&frame, &options));
    Check(frame->Initialize(options.Get()));
    Check(frame->SetSize(static_cast<UINT>(store.Width()), static_cast<UINT>(store.Height())));
    // Blue, green, red, as the store keeps them: the encoder writes them as
    // PNG's 8-bit RGB. It may answer with another format it would rather
    // take; then the pixels would need converting, which this does not do.
    WICPixelFormatGUID format = GUID_WICPixelFormat24bppBGR;
    Check(frame->SetPixelFormat(&format));
    if (format != GUID_WICPixelFormat24bppBGR)
        throw EWriteError();
    // One row at a time, top row first, whichever order the store keeps.
    const auto rowBytes = static_cast<UINT>(store.Stride());
    for (std::int32_t y = 0; y < store.Height(); ++y)
        Check(frame->WritePixels(1, rowBytes, rowBytes, const_cast<BYTE*>(store.Row(y))));
    Check(frame->Commit());
    Check(encoder->Commit());
}

} // namespace

std::vector<std::uint8_t> EncodePng(const TPixelStore& store)
{
    if (store.Empty() || store.Data() == nullptr || store.BitsPerPixel() != 24)
        throw EWriteError();

    const TComThread com;
    if (!com.Usable())
        throw EWriteError();
    std::vector<std::uint8_t> bytes;
    TByteStream stream(bytes);
    try {
        Encode(store, stream);
    } catch (const EWriteError&) {
        if (stream.OutOfMemory())
            throw std::bad_alloc();
        throw;
    }
    return bytes;
}

} // namespace vell::replay
