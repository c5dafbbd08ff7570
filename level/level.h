#pragma once
// The course as a row of equally long tunnel sections laid end to end along
// negative z, and the question the renderer asks every frame: which sections
// lie near the player?
//
// Ownership. The lists below hold plain pointers and never own anything; the
// operations never delete. What owns the course is the `owned...` storage:
// a LevelSection owns the scene objects, texture records and light records
// handed to it with `keep`, and a Level owns the sections handed to it with
// `keep`. Deleting a Level therefore frees every section, object, texture and
// light built for it (objects before their textures), and must happen while
// the GL context is current, since the objects release their GL buffers.
// Rigid bodies are not the level's: whoever put them in a physics world takes
// them out and frees them before deleting the level.

#include "render/lights.h"
#include "render/texture.h"
#include "scene/draw_obj.h"

#include <memory>
#include <vector>

class LevelSection {
public:
    // Objects and lights are added in section-local coordinates: the section
    // begins at z = 0 and runs toward negative z. `floor` and `tube` open the
    // object list, in that order.
    LevelSection(float sectionLength, varn::scene::DrawObj* floorObject, varn::scene::DrawObj* tubeObject);
    virtual ~LevelSection();
    LevelSection(const LevelSection&) = delete;
    LevelSection& operator=(const LevelSection&) = delete;

    virtual void addObject(varn::scene::DrawObj* object);
    virtual void addLight(PointLight* light);
    virtual std::vector<PointLight*> getLights();
    virtual std::vector<varn::scene::DrawObj*> getObjects();
    virtual varn::scene::DrawObj* getFloor();
    virtual varn::scene::DrawObj* getTube();

    // Takes ownership; the object is freed with the section, then its texture.
    // Either may be null. Returns the object, for addObject or the constructor.
    varn::scene::DrawObj* keep(std::unique_ptr<varn::scene::DrawObj> object, std::unique_ptr<Texture> texture);
    PointLight* keep(std::unique_ptr<PointLight> light);

    float length;
    float startZ = 0.0f;  // written by Level::addSection
    std::vector<PointLight*> lights;
    std::vector<varn::scene::DrawObj*> objects;
    varn::scene::DrawObj* floor;
    varn::scene::DrawObj* tube;

    // Declared textures first so that the objects go before the textures they use.
    std::vector<std::unique_ptr<Texture>> ownedTextures;
    std::vector<std::unique_ptr<varn::scene::DrawObj>> ownedObjects;
    std::vector<std::unique_ptr<PointLight>> ownedLights;
};

class Level {
public:
    Level();
    virtual ~Level();
    Level(const Level&) = delete;
    Level& operator=(const Level&) = delete;

    // Moves the section's objects and lights to the current end of the course
    // and appends it. Anything added to the section afterwards stays local.
    virtual void addSection(LevelSection* section);
    // The sections around world z: cached until |z| passes refreshDistance.
    virtual std::vector<LevelSection*> getNearSections(float z);
    // The near cache if it holds anything, else every active section.
    virtual std::vector<LevelSection*> getSections();
    // The same two lists without the copy, for the frame's own path, which
    // asks for them several times every frame. Valid until the next call.
    const std::vector<LevelSection*>& nearSectionsAround(float z);
    const std::vector<LevelSection*>& currentSections() const;
    // The z of the course end, truncated toward zero.
    virtual int getLength();
    virtual void placeObject(varn::scene::DrawObj* object);
    // Prints the number of sections and brings back the dropped ones.
    virtual void reset();

    // Takes ownership of a section; returns it, for addSection.
    LevelSection* keep(std::unique_ptr<LevelSection> section);

    std::vector<LevelSection*> activeSections;  // a tail of allSections
    std::vector<LevelSection*> scratchSections;
    std::vector<LevelSection*> nearSections;
    float refreshDistance = 0.0f;  // read only while nearSections is non-empty
    std::vector<LevelSection*> allSections;
    float length = 0.0f;

    std::vector<std::unique_ptr<LevelSection>> ownedSections;
};
