#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/controls/Properties.h"

// The root of the class library's objects.
class TObject {
public:
    virtual ~TObject() = default;
    virtual const platform::ClassInfo& ClassType() const;
    std::string_view ClassName() const { return ClassType().name; }
    static const platform::ClassInfo& StaticClass();
};

// An object with a name and an owner. The owner destroys what it owns when it is destroyed.
class TComponent : public TObject {
public:
    explicit TComponent(TComponent* owner);
    ~TComponent() override;
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    const std::string& Name() const { return name_; }
    void SetName(const std::string& name) { name_ = name; }
    TComponent* Owner() const { return owner_; }

    int ComponentCount() const { return static_cast<int>(components_.size()); }
    TComponent* Components(int index) const { return components_.at(index); }
    TComponent* FindComponent(std::string_view name) const;

    // True while the component's stored values are being applied; events do not fire then.
    bool Loading() const { return loading_; }
    void BeginLoading() { loading_ = true; }
    // Called once the whole layout has been applied.
    virtual void Loaded() { loading_ = false; }

    const platform::ClassInfo& ClassType() const override;
    static const platform::ClassInfo& StaticClass();

protected:
    // Destroys every owned component, last created first.
    void DestroyComponents();

private:
    std::string name_;
    TComponent* owner_ = nullptr;
    std::vector<TComponent*> components_;
    bool loading_ = false;
};
