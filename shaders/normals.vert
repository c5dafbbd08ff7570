#version 330 core
// Scene vertex stage. Lighting is computed here, per vertex, because these
// machines rasterise in software: a light loop per fragment costs several
// times a whole frame's budget, while the models are tessellated finely
// enough (quads of about 2 units) that per-vertex lamp pools still look round.
//
// The shadow light's share is kept apart from the others so that the
// fragment stage can darken only that share where the shadow map says so.

const int MAX_LIGHTS = 16;
const float AMBIENT = 0.12;
// The fog fades the tunnel into the clear colour toward the far plane (40),
// so it does not end in a hard cut.
const float FOG_START = 24.0;
const float FOG_END = 39.0;

struct PointLight {
    vec3 Position;
    vec4 diffuse;
    vec4 specular;
    float constantAttenuation;
    float linearAttenuation;
    float quadraticAttenuation;
    float spotCutoff;
    float spotExponent;
    vec3 spotDirection;
    float intensity;
};

layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normals;
layout(location = 2) in vec2 uv;

uniform mat4 modelMatrix;
uniform mat4 viewMatrix;
uniform mat4 projectionMatrix;
// Uploaded once per frame, before the camera follows the player: a frame
// older than the per-model matrices, so the position is built from those and
// this serves only the fog's distance (clip w is the depth in front of the eye).
uniform mat4 view_proj;
uniform mat4 DepthBiasMVP;

uniform PointLight pointLights[MAX_LIGHTS];
uniform int lightPointsLen;
// The entries [x, y) of the array that can light this model; the renderer
// leaves out the lights of a model that cannot show on screen. Vertex work
// runs on a single thread here, so every light skipped counts.
uniform ivec2 lightRange;
uniform int activeLight;
// 1 in frames that have a shadow light. "activeLight" and "DepthBiasMVP" keep
// the values of the last frame that had one, so they alone cannot say whether
// the shadow map holds anything valid for this frame.
uniform int shadowActive;
// How much the surface shines along its outline, as fur does: 0 for all but
// the black cat, which would otherwise be lost against the dark floor.
uniform float sheen;

out vec2 vUv;
out vec3 vLight;          // ambient and every light but the shadow light
out vec3 vShadowedLight;  // the shadow light alone
// Left out where the renderer has found that the shadow light cannot reach
// the model: its fragments then need no shadow-map position.
#ifndef SHADOW_OUT_OF_REACH
out vec4 vShadowCoord;
#endif
out float vFog;           // 0 near, 1 at the far end: the share of the fog colour
// Left out of the variant drawn for models without a sheen (all but the cat).
#ifndef WITHOUT_SHEEN
out float vSheen;         // the share of the sheen's colour added on top
#endif

vec3 lightContribution(PointLight light, vec3 worldPos, vec3 normal, vec3 toEye)
{
    vec3 toLight = light.Position - worldPos;
    float dist = length(toLight);
    vec3 l = toLight / max(dist, 1e-4);

    float falloff = light.constantAttenuation + light.linearAttenuation * dist
                  + light.quadraticAttenuation * dist * dist;
    float attenuation = min(1.0 / max(falloff, 1e-4), 3.0);

    // A cut-off of 90 degrees or more is a lamp shining all round.
    float spot = 1.0;
    if (light.spotCutoff < 90.0) {
        float cosAngle = dot(-l, normalize(light.spotDirection));
        float cosCutoff = cos(radians(light.spotCutoff));
        float edge = smoothstep(cosCutoff, cosCutoff + 0.08, cosAngle);
        spot = edge * pow(max(cosAngle, 0.0), light.spotExponent);
    }

    float diffuse = max(dot(normal, l), 0.0);
    vec3 halfway = normalize(l + toEye);
    // x^24 by squaring: a general pow costs a log and an exp per vertex and light.
    float h = max(dot(normal, halfway), 0.0);
    float h2 = h * h;
    float h8 = h2 * h2 * h2 * h2;
    float specular = diffuse > 0.0 ? h8 * h8 * h8 : 0.0;

    float strength = attenuation * spot * (1.0 + light.intensity);
    return strength * (diffuse * light.diffuse.rgb + 0.06 * specular * light.specular.rgb);
}

void main()
{
    vec4 world = modelMatrix * vec4(position, 1.0);
    vec4 eye = viewMatrix * world;
    gl_Position = projectionMatrix * eye;
    vUv = uv;
    vFog = smoothstep(FOG_START, FOG_END, (view_proj * world).w);

    vec3 normal = normalize(mat3(modelMatrix) * normals);
    // The view matrix is a rotation after a translation, so the eye sits at
    // minus the transposed rotation times the translation: no inverse needed.
    vec3 cameraPos = -(transpose(mat3(viewMatrix)) * viewMatrix[3].xyz);
    vec3 toEye = normalize(cameraPos - world.xyz);

    vec3 lit = vec3(AMBIENT);
    vec3 shadowed = vec3(0.0);
    int end = min(min(lightRange.y, lightPointsLen), MAX_LIGHTS);
    for (int i = max(lightRange.x, 0); i < end; ++i) {
        vec3 c = lightContribution(pointLights[i], world.xyz, normal, toEye);
        if (shadowActive == 1 && i == activeLight) {
            shadowed += c;
        } else {
            lit += c;
        }
    }
    vLight = lit;
    vShadowedLight = shadowed;
#ifndef WITHOUT_SHEEN
    float edgeOn = 1.0 - abs(dot(normal, toEye));
    float edgeOn2 = edgeOn * edgeOn;
    vSheen = sheen * edgeOn2 * edgeOn2;
#endif
#ifndef SHADOW_OUT_OF_REACH
    vShadowCoord = DepthBiasMVP * world;
#endif
}
