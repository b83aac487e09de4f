#pragma once

#include "gameplay/actions/ActionScriptCalls.hpp"
#include "gameplay/actions/ActionSequence.hpp"
#include "script/types/TypeStore.hpp"
#include "script/vm/Any.hpp"
#include "script/vm/HeapObjects.hpp"

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

// Stands in for the script system. A property is an object on a heap manager, held in an Any
// by handle; its value lives here. A callback is a delegate of a named function on such an
// object. Every call is logged as "call <function>", "get <property>" or
// "set <property> <values>", and onCall runs after each one, inside it, as script code would.
class FakeScriptCalls : public ActionScriptCalls {
public:
    FakeScriptCalls() { Install(this); }
    ~FakeScriptCalls() override { Install(nullptr); }

    // A property of the name holding the value, held by the returned Any.
    Mivra::Any NewProperty(const std::string& name, std::array<float, 4> value = {}) {
        Mivra::Handle object = Mivra::NewObject(heap, objectType);
        properties[object.Dereference()] = {name, value};
        return Mivra::Any(&object, objectType);
    }

    // A delegate of a function of the name on a new object, held by the returned Any.
    Mivra::Any NewCallback(const std::string& name) {
        Mivra::Delegate delegate;
        delegate.CalledFunction = store.Method(objectType, name.c_str(), callbackType);
        delegate.This = Mivra::NewObject(heap, objectType);
        return Mivra::Any(&delegate, callbackType);
    }

    // The references that the object of a property or callback has, the Any's own included.
    static int32_t References(const Mivra::Any& value) {
        if (Mivra::Type::IsDelegateType(value.GetStoredType())) {
            return Mivra::ReferenceCount(static_cast<const Mivra::Delegate*>(value.GetData())->This);
        }
        return Mivra::ReferenceCount(*static_cast<const Mivra::Handle*>(value.GetData()));
    }

    std::array<float, 4>& Value(const Mivra::Any& property) { return Find(property).value; }
    ActionSequence*& StoredSequence(const Mivra::Any& property) { return Find(property).sequence; }

    void CallDelegate(const Mivra::Delegate& callback) override {
        Log("call " + std::string(callback.CalledFunction->Name.Data(), callback.CalledFunction->Name.Size()));
    }

    void GetReals(const Mivra::Any& property, float* values, int count) override {
        Record& record = Find(property);
        std::copy(record.value.begin(), record.value.begin() + count, values);
        Log("get " + record.name);
    }

    int32_t GetInteger(const Mivra::Any& property) override {
        Record& record = Find(property);
        Log("get " + record.name);
        return static_cast<int32_t>(record.value[0]);
    }

    void SetReals(const Mivra::Any& property, const float* values, int count) override {
        Record& record = Find(property);
        std::ostringstream text;
        text << "set " << record.name;
        for (int i = 0; i < count; ++i) {
            record.value[i] = values[i];
            text << ' ' << values[i];
        }
        Log(text.str());
    }

    void SetInteger(const Mivra::Any& property, int32_t value) override {
        Record& record = Find(property);
        record.value[0] = static_cast<float>(value);
        Log("set " + record.name + " " + std::to_string(value));
    }

    ActionSequence* GetSequence(const Mivra::Any& property) override {
        Log("get " + Find(property).name);
        return Find(property).sequence;
    }

    ActionSequence* SetNewSequence(const Mivra::Any& property) override {
        made.push_back(std::make_unique<ActionSequence>());
        Find(property).sequence = made.back().get();
        Log("set " + Find(property).name + " to a new sequence");
        return made.back().get();
    }

    std::vector<std::string> log;
    std::function<void(const std::string& entry)> onCall;

private:
    struct Record {
        std::string name;
        std::array<float, 4> value{};
        ActionSequence* sequence = nullptr;
    };

    Record& Find(const Mivra::Any& property) {
        return properties.at(static_cast<const Mivra::Handle*>(property.GetData())->Dereference());
    }

    void Log(const std::string& entry) {
        log.push_back(entry);
        if (onCall) {
            onCall(entry);
        }
    }

    Mivra::TypeStore store;
    Mivra::HeapManager heap{nullptr};
    Mivra::BoundType* objectType = store.Class("Scripted");
    Mivra::DelegateType* callbackType = store.Signature({}, nullptr);
    std::map<const void*, Record> properties;
    // The sequences that SetNewSequence made.
    std::vector<std::unique_ptr<ActionSequence>> made;
};
