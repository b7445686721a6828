#pragma once
// Every entity class the catalogue's templates can name, registered with the EntityFactory
// under its class name. Screens call this once before loading a level; each new entity
// class adds its line in EntityClasses.cpp.
namespace tg {

void RegisterEntityClasses();

}  // namespace tg
