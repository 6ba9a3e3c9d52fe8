#pragma once
// Holds the script engine that nodes, timers, layers and menus would hand their script steps to.
// No script engine exists here, so every caller finds none and skips its script step.
namespace engine {

// A script engine; none is defined here.
class CCScriptEngineProtocol;

class CCScriptEngineManager {
public:
    // The holder, made on first use and kept until the program ends.
    static CCScriptEngineManager* sharedManager();

    // Null: no script engine is ever set.
    CCScriptEngineProtocol* getScriptEngine() const { return m_pScriptEngine; }

    CCScriptEngineManager(const CCScriptEngineManager&) = delete;
    CCScriptEngineManager& operator=(const CCScriptEngineManager&) = delete;

private:
    CCScriptEngineManager() = default;

    CCScriptEngineProtocol* m_pScriptEngine = nullptr;
};

}  // namespace engine
