#include "app/game_setup.h"

#include "app/camera.h"
#include "app/entry.h"
#include "app/game_end.h"
#include "app/game_state.h"
#include "app/hooks.h"
#include "app/input.h"
#include "app/main_loop.h"
#include "app/physics_world.h"
#include "app/sound_output.h"
#include "app/window_size.h"
#include "level/course_builder.h"
#include "level/level.h"
#include "level/read_ahead.h"
#include "render/frame_renderer.h"
#include "render/hud_lines.h"
#include "render/lights.h"
#include "render/scene_programs.h"
#include "render/shader_program.h"
#include "render/shadow_map.h"
#include "render/text_renderer.h"
#include "render/texture.h"
#include "scene/draw_obj.h"
#include "scene/frustum.h"
#include "scene/rigid_body.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <btBulletDynamicsCommon.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <malloc.h>

#include <memory>
#include <vector>

namespace {

using varn::scene::DrawObj;

// Everything one game is made of. The program-wide pointers reach into it;
// freeing it takes the bodies out of the world before the world goes, and the
// objects before the programs and textures they were made with.
struct Game {
    std::unique_ptr<ShadowMap> shadow;
    std::unique_ptr<ShaderProgram> normals;
    std::unique_ptr<ShaderProgram> depth;
    std::unique_ptr<Frustum> frustum;
    std::unique_ptr<ShaderProgram> text;
    std::unique_ptr<TextRenderer> textRenderer;
    std::unique_ptr<Level> level;
    std::unique_ptr<Texture> playerTexture;
    std::unique_ptr<DrawObj> player;
    std::unique_ptr<Texture> capTexture;
    std::unique_ptr<DrawObj> cap;
    std::unique_ptr<GameWorld> world;

    Game() = default;
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;
    ~Game();
};

std::unique_ptr<Game> currentGame;

void destroyBodies(Game& game)
{
    btDynamicsWorld* world = game.world ? game.world->dynamicsWorld : nullptr;
    if (game.level) {
        for (LevelSection* section : game.level->allSections) {
            for (DrawObj* object : section->getObjects()) {
                varn::scene::destroyBody(*object, world);
            }
        }
    }
    for (DrawObj* object : {game.player.get(), game.cap.get()}) {
        if (object) {
            varn::scene::destroyBody(*object, world);
        }
    }
}

Game::~Game()
{
    destroyBodies(*this);
    world.reset();
    cap.reset();
    player.reset();
    destroyLevel(level);
}

// No global may outlive the objects it points to.
void forgetCurrentGame()
{
    releaseScenePrograms();
    normalsProgram = nullptr;
    depthProgram = nullptr;
    textProgram = nullptr;
    shadowMap = nullptr;
    viewFrustum = nullptr;
    textRenderer = nullptr;
    player = nullptr;
    gameWorld = nullptr;
    renderedModels.clear();
    sceneLights.clear();
}

void freeCurrentGame()
{
    forgetCurrentGame();
    currentGame.reset();
}

bool frameCap = false;

void setInputModes()
{
    glfwSetWindowSizeCallback(window, onWindowResize);
    glfwSetFramebufferSizeCallback(window, onFramebufferResize);
    glfwSetInputMode(window, GLFW_CURSOR, GLFW_CURSOR_DISABLED);
    glfwSetInputMode(window, GLFW_STICKY_KEYS, GLFW_TRUE);
    glfwSetInputMode(window, GLFW_STICKY_MOUSE_BUTTONS, GLFW_TRUE);
    input().setCursorPos(0.0, 0.0);
    glfwSwapInterval(frameCapOn() ? 1 : 0);
}

void setFixedGlState()
{
    glClearDepth(1.0);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void setSamplerUnits(const ShaderProgram& program)
{
    glUseProgram(program.program);
    glUniform1i(program.uniformLocation("shadowMap"), 0);
    glUniform1i(program.uniformLocation("diffuseTexture"), 1);
}

void buildRenderer(Game& game)
{
    game.shadow = std::make_unique<ShadowMap>();
    shadowMap = game.shadow.get();
    initShadowMap();

    game.normals = std::make_unique<ShaderProgram>("../Shader/normals.vert", "../Shader/normals.frag", "");
    normalsProgram = game.normals.get();
    game.depth = std::make_unique<ShaderProgram>("../Shader/depthshader.vert", "../Shader/depthshader.frag", "");
    depthProgram = game.depth.get();

    game.frustum = std::make_unique<Frustum>();
    viewFrustum = game.frustum.get();

    // The picture is as large as the framebuffer, which a scaling desktop makes
    // larger than the window.
    readFramebufferSize();
    if (windowHasArea()) {
        glViewport(0, 0, windowWidth, windowHeight);
    }
    setPerspective(1.0471976f, windowAspect(), 0.1f, 40.0f);
    cameraPosition = glm::vec3(0.0f, 2.5f, 7.5f);
    cameraPitch = 0.125f;
    cameraYaw = 0.0f;

    setSamplerUnits(*normalsProgram);
    setSamplerUnits(*depthProgram);
    buildScenePrograms();
}

void buildText(Game& game)
{
    game.text = std::make_unique<ShaderProgram>("../Shader/text.vert", "../Shader/text.frag", "");
    textProgram = game.text.get();
    game.textRenderer = std::make_unique<TextRenderer>(textProgram);
    textRenderer = game.textRenderer.get();
    textRenderer->loadGlyphs();

    // A minimised window gets its text projection when it comes back.
    if (windowHasArea()) {
        uploadTextProjection(*textProgram, windowWidth, windowHeight);
    }
}

void buildPlayer(Game& game)
{
    game.playerTexture = std::make_unique<Texture>(playerTexturePath, 1.0f);
    game.player = std::make_unique<DrawObj>(glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, 1.0f, 1.0f)),
                                            playerModelPath, game.playerTexture.get(), true, false);
    player = game.player.get();

    game.capTexture = std::make_unique<Texture>(capTexturePath, 1.0f);
    game.cap = std::make_unique<DrawObj>(glm::mat4(1.0f), capModelPath, game.capTexture.get(), true, true);
    player->addChild(game.cap.get());
}

void buildWorld(Game& game)
{
    game.world = std::make_unique<GameWorld>();
    gameWorld = game.world.get();
    gameWorld->player = player;
    gameWorld->window = window;

    player->createBody();
    player->rigidBody->setRestitution(0.0f);
    DrawObj& cap = *game.cap;
    cap.name = "cap";
    cap.createBody();
    gameWorld->dynamicsWorld->addRigidBody(player->rigidBody);
    gameWorld->dynamicsWorld->addRigidBody(cap.rigidBody);

    for (LevelSection* section : currentLevel->getSections()) {
        for (DrawObj* object : section->getObjects()) {
            object->createBody();
            gameWorld->dynamicsWorld->addRigidBody(object->rigidBody);
        }
    }
}

}  // namespace

void setupGame()
{
    readGameFilesAhead();
    // The previous game goes first, so that the next one is built in the
    // memory it leaves and a restart never holds two games at once. What both
    // use, the shader programs, textures and model buffers, is held over the
    // gap instead of being made again.
    std::vector<std::shared_ptr<const void>> heldOver;
    holdLivePrograms(heldOver);
    holdLiveTextures(heldOver);
    holdLiveGlyphs(heldOver);
    holdLiveShadowMaps(heldOver);
    varn::scene::holdLiveModelBuffers(heldOver);
    freeCurrentGame();
    currentGame = std::make_unique<Game>();
    Game& game = *currentGame;

    setInputModes();
    setFixedGlState();
    glfwSetWindowTitle(window, "MARROWGATE");
    buildRenderer(game);
    buildText(game);
    game.level = buildLevel();
    buildPlayer(game);
    buildWorld(game);
    // Whatever the new game did not take over goes now.
    heldOver.clear();
    // Hand the freed memory back to the system, or the allocator keeps it and
    // the process grows with every restart.
    malloc_trim(0);
    resetGame();
    // The sewer is heard from the title screen on, and again in every new game.
    soundOutput().startAmbience();
    runHooks(GamePoint::GameSetUp);
}

void resetGame()
{
    currentLevel->reset();

    btTransform transform;
    player->rigidBody->getMotionState()->getWorldTransform(transform);
    transform.setOrigin(btVector3(0.0f, 1.0f, 0.0f));
    player->rigidBody->setCenterOfMassTransform(transform);

    lives = 3;
    crashFrames = 0;
    basketballsCollected = 0;
    gameEnded = false;
    gameWon = false;
    collisionDetection = true;
    gameStarted = false;
    forgetGameEnd();
    clearEndScreenLines();

    renderedModels.clear();
    sceneLights.clear();
    prepareFramesForCourse();
}

void shutdownGame() { freeCurrentGame(); }

bool frameCapOn() { return frameCap; }

void setFrameCap(bool on)
{
    frameCap = on;
    if (window != nullptr) {
        glfwSwapInterval(on ? 1 : 0);
    }
}
