#pragma once
// The item, monster and spawner classes the catalogue's templates name, registered with the
// EntityFactory under their class names. Called by RegisterEntityClasses.
namespace tg {

void RegisterInhabitantClasses();

}  // namespace tg
