#version 330 core
// Scene fragment stage: texture times the light gathered per vertex, the
// shadow light's share dimmed by one shadow-map compare, a fade into the
// clear colour toward the far plane so the tunnel does not end in a hard cut.

in vec2 vUv;
in vec3 vLight;
in vec3 vShadowedLight;
in vec4 vShadowCoord;
in float vViewDepth;

uniform sampler2DShadow shadowMap;  // unit 0
uniform sampler2D diffuseTexture;   // unit 1
uniform float transparency;
uniform int shadowActive;

out vec4 fragColor;

const vec3 FOG_COLOUR = vec3(0.1, 0.1, 0.1);
const float FOG_START = 24.0;
const float FOG_END = 39.0;

float shadowFactor()
{
    if (shadowActive != 1 || vShadowCoord.w <= 0.0) {
        return 1.0;
    }
    vec3 coord = vShadowCoord.xyz / vShadowCoord.w;
    // Outside the light's frustum nothing is known: leave it lit.
    if (any(lessThan(coord, vec3(0.0))) || any(greaterThan(coord, vec3(1.0)))) {
        return 1.0;
    }
    coord.z -= 0.0015;
    return mix(0.25, 1.0, texture(shadowMap, coord));
}

void main()
{
    vec3 albedo = texture(diffuseTexture, vUv).rgb;
    vec3 colour = albedo * (vLight + vShadowedLight * shadowFactor());
    float fog = smoothstep(FOG_START, FOG_END, vViewDepth);
    fragColor = vec4(mix(colour, FOG_COLOUR, fog), transparency);
}
