#version 330 core
// Same location as the scene program's "position": the models' vertex arrays
// are set up with the scene program's locations and reused here.
layout(location = 0) in vec3 position;

uniform mat4 lightSpaceMatrix;
uniform mat4 modelMatrix;

void main()
{
    // Two matrix-vector products; written as (light * model) * position the
    // driver would multiply the two matrices again for every vertex.
    gl_Position = lightSpaceMatrix * (modelMatrix * vec4(position, 1.0));
}
