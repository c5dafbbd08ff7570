#version 330 core
// The shadow map has no colour attachment: only depth is written.
out vec4 fragColor;

void main()
{
}
