/*
 * Draws an id from the current engine and creates the token Ref watches.
 */
#include "engine/core/Object.h"

#include "engine/core/Engine.h"

namespace engine {

Object::Object() : id_(Engine::Current().NextInstanceId()), life_(std::make_shared<char>(0)) {}

Object::~Object() = default;

}  // namespace engine
