#version 330 core
// Same location as the scene program's "position": the models' vertex arrays
// are set up with the scene program's locations and reused here.
layout(location = 0) in vec3 position;

uniform mat4 lightSpaceMatrix;
uniform mat4 modelMatrix;

void main()
{
    gl_Position = lightSpaceMatrix * modelMatrix * vec4(position, 1.0);
}
