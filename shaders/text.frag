#version 330 core
// The glyph bitmap holds coverage in its red channel; text is blended with
// source alpha, so coverage becomes the output alpha.
in vec2 texCoords;

uniform sampler2D glyph;  // unit 0
uniform vec3 textColor;

out vec4 fragColor;

void main()
{
    fragColor = vec4(textColor, texture(glyph, texCoords).r);
}
