// The application: title, the forms in their order of creation, the message loop.
#pragma once
#include "../core/resources/Texts.h"
#include "../core/ui/SystemCalls.h"
#include "Handles.h"
#include "Win.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ui {

class TForm;

// Where a form's creation and destruction are told (see SystemCalls.h): nowhere in the program;
// tests watch the order through it.
class LifecycleCalls {
public:
    virtual ~LifecycleCalls() = default;
    // `event` is L"create" or L"destroy".
    virtual void Notify(const wchar_t* event, const TForm& form) = 0;
    static LifecycleCalls& System();
};
class SystemLifecycleCalls : public LifecycleCalls {
public:
    void Notify(const wchar_t*, const TForm&) override {}
};

class Application {
public:
    static Application& Instance();

    void Initialize(HINSTANCE instance);
    HINSTANCE InstanceHandle() const { return instance_; }

    // Registers a window class of the program once (arrow cursor, double clicks, redrawn whole
    // when resized); later calls with the same name do nothing.
    void RegisterWindowClass(const wchar_t* name, WNDPROC proc, HBRUSH background = nullptr) const;

    void SetTitle(std::wstring title) { title_ = std::move(title); }
    const std::wstring& Title() const { return title_; }

    // The language of this run, chosen before the first form is made; a choice stored during
    // the run takes effect at the next start.
    void SetLanguage(resources::Language language) { language_ = language; }
    resources::Language Language() const { return language_; }

    // Creates a form: the reference is set first, then the window is built and its FormCreate
    // runs; the reference is cleared when the form goes. The first form created is the main form.
    template <class T>
    void CreateForm(T*& reference) {
        CreateForm(std::make_unique<T>(), reference);
    }
    // The same for a form made beforehand, so that forms can be given each other when they are
    // made; the application owns it from now on.
    template <class T>
    void CreateForm(std::unique_ptr<T> made, T*& reference) {
        T* form = made.release();
        reference = form;
        Register(form, [&reference] { reference = nullptr; });
        form->Create();
    }

    TForm* MainForm() const { return forms_.empty() ? nullptr : forms_.front(); }
    const std::vector<TForm*>& Forms() const { return forms_; }

    // Shows the main form (unless told not to) and dispatches messages until the main form is
    // closed.
    void Run(bool showMainForm = true);
    // Dispatches messages until done() holds or the program is asked to quit; used by modal
    // showing. Returns false when a quit request ended it (the request is posted again).
    bool ProcessMessagesUntil(const std::function<bool()>& done);
    // Dispatches whatever is waiting, without blocking.
    void ProcessMessages();

    // Destroys the forms in reverse order of creation, each with its FormDestroy.
    void DestroyForms();
    // The session ends: the windows are destroyed (and save) as at a normal exit, once, and
    // the message loop ends; the form objects go with DestroyForms.
    void EndSession();

    // Tells the lifecycle calls in force that a form was made or goes.
    void NotifyLifecycle(const wchar_t* event, const TForm& form) const {
        SystemCalls<LifecycleCalls>::InForce().Notify(event, form);
    }

private:
    void Register(TForm* form, std::function<void()> forget);
    bool Dispatch(MSG& msg);
    static LRESULT CALLBACK MessageTaken(int code, WPARAM wp, LPARAM lp);

    UniqueHook buttonHover_;  // see MessageTaken

    HINSTANCE instance_ = nullptr;
    std::wstring title_;
    resources::Language language_ = resources::Language::Russian;
    std::vector<TForm*> forms_;
    std::vector<std::function<void()>> forget_;  // clears each form's reference
    bool sessionEnded_ = false;
};

// The text of id in the language of this run.
inline std::wstring_view Text(resources::TextId id) {
    return resources::Text(id, Application::Instance().Language());
}
// The texts of ids in order, as a list's items.
inline std::vector<std::wstring> Texts(std::initializer_list<resources::TextId> ids) {
    std::vector<std::wstring> texts;
    for (resources::TextId id : ids) texts.emplace_back(Text(id));
    return texts;
}
// The same, with its arguments filled in.
inline std::wstring Text(resources::TextId id, std::initializer_list<resources::FormatArg> args) {
    return resources::Format(Text(id), args);
}

}  // namespace ui
