#version 330 core
// Scene fragment stage: texture times the light gathered per vertex, the
// shadow light's share dimmed by one shadow-map compare, the sheen of fur
// added on top, and a fade into the clear colour toward the far plane so the
// tunnel does not end in a hard cut.
// Everything that can be worked out per vertex is: on a software rasteriser
// each operation here runs for every pixel of the frame.

in vec2 vUv;
in vec3 vLight;
in vec3 vShadowedLight;
#ifndef SHADOW_OUT_OF_REACH
in vec4 vShadowCoord;
#endif
in float vFog;
#ifndef WITHOUT_SHEEN
in float vSheen;
#endif

uniform sampler2DShadow shadowMap;  // unit 0
uniform sampler2D diffuseTexture;   // unit 1
uniform float transparency;

out vec4 fragColor;

const vec3 FOG_COLOUR = vec3(0.1, 0.1, 0.1);
// The sheen at its brightest, where a surface is seen edge on; added to the
// lit colour whatever the surface's own colour. One value per vertex rather
// than a colour: every value handed from vertex to pixel costs on a software
// rasteriser.
const vec3 SHEEN_COLOUR = vec3(0.36, 0.38, 0.46);

// Where the light's view does not reach, the renderer's sampler reads the
// far plane: lit. Behind the light nothing is known either: lit as well. In
// frames without a shadow light the shadowed share is zero, so what is read
// then does not matter.
//
// Built a second time with SHADOW_OUT_OF_REACH for the models that the
// renderer has found the shadow light cannot reach (outside its cone, so its
// share is zero, or outside its view, where the map reads "lit"): there the
// compare would give exactly 1, so the variant skips the read and gives the
// same bytes for less work.
#ifdef SHADOW_OUT_OF_REACH
float shadowFactor()
{
    return 1.0;
}
#else
float shadowFactor()
{
    vec3 coord = vShadowCoord.xyz / vShadowCoord.w;
    coord.z -= 0.0015;
    float lit = mix(0.25, 1.0, texture(shadowMap, coord));
    return vShadowCoord.w > 0.0 ? lit : 1.0;
}
#endif

void main()
{
    vec3 albedo = texture(diffuseTexture, vUv).rgb;
#ifdef WITHOUT_SHEEN
    // Built for models whose sheen is zero: adding nothing changes no bit.
    vec3 colour = albedo * (vLight + vShadowedLight * shadowFactor());
#else
    vec3 colour = albedo * (vLight + vShadowedLight * shadowFactor()) + vSheen * SHEEN_COLOUR;
#endif
    fragColor = vec4(mix(colour, FOG_COLOUR, vFog), transparency);
}
