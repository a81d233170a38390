// Event closures: the handler's code and the object it belongs to.
#pragma once
#include <utility>

// The untyped form in which closures are stored and streamed.
struct TMethod {
    void* Code = nullptr;
    void* Data = nullptr;
};

template <class... Args> class TClosure {
public:
    using Thunk = void (*)(void* self, Args...);

    TClosure() = default;
    TClosure(void* data, Thunk code) : FData(data), FCode(code) {}

    // Binds a member function of any object: TNotifyEvent::Bind<&TForm1::Panel1Paint>(form).
    template <auto Member, class T> static TClosure Bind(T* object) {
        return TClosure(static_cast<void*>(object), &MemberThunk<Member, T>);
    }

    template <auto Member, class T> static void MemberThunk(void* self, Args... args) {
        (static_cast<T*>(self)->*Member)(std::forward<Args>(args)...);
    }

    bool Assigned() const { return FCode != nullptr; }
    explicit operator bool() const { return Assigned(); }
    void operator()(Args... args) const { FCode(FData, std::forward<Args>(args)...); }

    TMethod ToMethod() const { return TMethod{reinterpret_cast<void*>(FCode), FData}; }
    static TClosure FromMethod(const TMethod& m) { return TClosure(m.Data, reinterpret_cast<Thunk>(m.Code)); }

    friend bool operator==(const TClosure& a, const TClosure& b) { return a.FCode == b.FCode && a.FData == b.FData; }

private:
    void* FData = nullptr;
    Thunk FCode = nullptr;
};

class TObject;
class String;
using TNotifyEvent = TClosure<TObject*>;
using TGetStrProc = TClosure<const String&>;
