/*
 * Keeps the ownership tree of components and the class records that link each class to its base. A
 * component joins its owner's list when built and leaves it when destroyed, so an owner's list
 * stays in creation order.
 */
#include "platform/controls/Component.h"

#include <algorithm>

const platform::ClassInfo& TObject::StaticClass() {
    static const platform::ClassInfo info{"TObject", nullptr, {}};
    return info;
}

const platform::ClassInfo& TObject::ClassType() const {
    return StaticClass();
}

TComponent::TComponent(TComponent* owner) : owner_(owner) {
    if (owner_)
        owner_->components_.push_back(this);
}

TComponent::~TComponent() {
    // Must run while components_ still exists, as each owned component erases itself from it.
    DestroyComponents();
    if (owner_) {
        auto& siblings = owner_->components_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
}

void TComponent::DestroyComponents() {
    // The list is read afresh each turn, since one deletion may remove further entries.
    while (!components_.empty()) {
        TComponent* last = components_.back();
        delete last;  // its destructor removes it from components_
    }
}

TComponent* TComponent::FindComponent(std::string_view name) const {
    for (TComponent* c : components_) {
        if (c->Name() == name)
            return c;
    }
    return nullptr;
}

const platform::ClassInfo& TComponent::StaticClass() {
    static const platform::ClassInfo info{"TComponent", &TObject::StaticClass(), {}};
    return info;
}

const platform::ClassInfo& TComponent::ClassType() const {
    return StaticClass();
}
